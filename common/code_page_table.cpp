/*
 * Fills two lookup maps by asking the system's own converters about one character at a time, turns
 * the maps into bytes and back, and converts text by lookup in them. CharacterCode makes the
 * Shift-JIS key both when the table is filled and when ToUtf8 looks a character up, so the two
 * must keep sharing it. Each direction has its own map because several codes may lead to one code
 * point, which has a single code back.
 */
#include "common/code_page_table.h"

#include <cstddef>
#include <set>
#include <stdexcept>

#include "common/shift_jis.h"
#include "common/utf8_sequence.h"

namespace kiv::sjis {

namespace {

constexpr std::string_view kMagic = "KIVCP932";

// The low byte goes first whatever the machine's own order: 0x82A0 in two bytes becomes 0xA0,
// 0x82. NumberReader::Take undoes exactly this.
void PutNumber(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

class NumberReader {
 public:
  explicit NumberReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint32_t Take(int bytes) {
    // at_ never passes the end, so the subtraction cannot wrap around; adding to at_ happens only
    // after this check.
    if (bytes_.size() - at_ < std::size_t(bytes)) {
      throw std::runtime_error("the code page table is cut short");
    }
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      // Without the cast through unsigned char, a byte from 0x80 up could be sign-extended and set
      // all the higher bits of the value.
      value |= std::uint32_t(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += std::size_t(bytes);
    return value;
  }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The code point of one UTF-8 sequence as SequenceLength cuts it; nothing for a broken one.
bool DecodeUtf8(std::string_view sequence, char32_t& code_point) {
  const auto byte = [&](std::size_t i) {
    return char32_t(static_cast<unsigned char>(sequence[i]));
  };
  const char32_t lead = byte(0);
  if (lead < 0x80) {
    code_point = lead;
    return sequence.size() == 1;
  }
  std::size_t expected = 0;
  if (lead >= 0xC2 && lead < 0xE0) {
    expected = 2;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    expected = 3;
    code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    expected = 4;
    code_point = lead & 0x07;
  } else {
    return false;
  }
  if (sequence.size() != expected) return false;
  // Each further byte adds six bits: 0xE3 0x81 0x82 starts as 0x3, becomes 0xC1, then 0x3042.
  for (std::size_t i = 1; i < expected; ++i) code_point = (code_point << 6) | (byte(i) & 0x3F);
  // Indexed by sequence length, the smallest code point that needs that many bytes. 0xE0 0x80 0x80
  // decodes to 0, below 0x800, and is refused as an overlong form; surrogates are refused as well.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code_point >= kShortest[expected] && code_point <= 0x10FFFF &&
         !(code_point >= 0xD800 && code_point <= 0xDFFF);
}

}  // namespace

std::uint16_t CharacterCode(std::string_view character) {
  const auto byte = [&](std::size_t i) {
    return std::uint16_t(static_cast<unsigned char>(character[i]));
  };
  // The character must not be empty, since byte 0 is read for every size but two. 0x82 0xA0 gives
  // 0x82A0.
  return character.size() == 2 ? std::uint16_t(byte(0) << 8 | byte(1)) : byte(0);
}

std::string WriteCodePageTable(const CodePageTable& table) {
  std::string out(kMagic);
  PutNumber(out, std::uint32_t(table.to_unicode.size()), 4);
  // The pairs come in the map's unspecified order; the reader does not depend on it.
  for (const auto& [code, code_point] : table.to_unicode) {
    PutNumber(out, code, 2);
    PutNumber(out, code_point, 4);
  }
  PutNumber(out, std::uint32_t(table.from_unicode.size()), 4);
  for (const auto& [code_point, code] : table.from_unicode) {
    PutNumber(out, code_point, 4);
    PutNumber(out, code, 2);
  }
  return out;
}

CodePageTable ReadCodePageTable(std::string_view bytes) {
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    throw std::runtime_error("not a code page table");
  }
  NumberReader reader(bytes.substr(kMagic.size()));
  CodePageTable table;
  const std::uint32_t towards_unicode = reader.Take(4);
  // A pair takes 6 bytes. Dividing what is left, instead of multiplying the count, cannot
  // overflow, and a false count fails before the loop inserts anything.
  if (reader.Left() / 6 < towards_unicode)
    throw std::runtime_error("the code page table is cut short");
  for (std::uint32_t i = 0; i < towards_unicode; ++i) {
    // The code is taken in a statement of its own because an assignment evaluates its right side
    // first, which would read the code point from the code's place.
    const auto code = std::uint16_t(reader.Take(2));
    table.to_unicode[code] = char32_t(reader.Take(4));
  }
  const std::uint32_t towards_shift_jis = reader.Take(4);
  if (reader.Left() / 6 < towards_shift_jis)
    throw std::runtime_error("the code page table is cut short");
  for (std::uint32_t i = 0; i < towards_shift_jis; ++i) {
    const auto code_point = char32_t(reader.Take(4));
    table.from_unicode[code_point] = std::uint16_t(reader.Take(2));
  }
  return table;
}

CodePageTable ReadSystemCodePage(std::vector<char32_t>* code_points) {
  CodePageTable table;
  std::set<char32_t> seen;
  const auto take = [&](std::string_view character) {
    const char32_t code_point = ToCodePoint(character);
    seen.insert(code_point);
    // A failed conversion is left out of the map but stays in `seen`. ToUtf8 gives U+FFFD for a
    // missing key, so the outcome is the same.
    if (code_point != U'\uFFFD') table.to_unicode[CharacterCode(character)] = code_point;
  };
  for (int byte = 0; byte < 0x100; ++byte) take(std::string(1, char(byte)));
  for (int lead = 0; lead < 0x100; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 0x100; ++trail) {
      if (IsTrailByte(static_cast<unsigned char>(trail)))
        take(std::string{char(lead), char(trail)});
    }
  }
  for (char32_t code_point = 0; code_point < 0x10000; ++code_point) {
    if (code_point >= 0xD800 && code_point <= 0xDFFF) continue;
    // The one-argument FromUtf8 is the system's conversion, not the table lookup defined below.
    const std::string back = FromUtf8(EncodeUtf8(code_point));
    // "?" counts as the sign of a failed conversion unless "?" itself was asked for. Leaving the
    // entry out loses nothing, as the lookup writes "?" for a missing code point.
    if (back.empty() || back.size() > 2 || (back == "?" && code_point != U'?')) continue;
    table.from_unicode[code_point] = CharacterCode(back);
  }
  // The set hands the code points over in ascending order without duplicates, replacing what the
  // vector held.
  if (code_points) code_points->assign(seen.begin(), seen.end());
  return table;
}

std::string EncodeUtf8(char32_t code_point) {
  std::string out;
  if (code_point < 0x80) {
    out.push_back(char(code_point));
  } else if (code_point < 0x800) {
    out.push_back(char(0xC0 | (code_point >> 6)));
    out.push_back(char(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(char(0xE0 | (code_point >> 12)));
    out.push_back(char(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(char(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (code_point >> 18)));
    out.push_back(char(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(char(0x80 | (code_point & 0x3F)));
  }
  return out;
}

std::string ToUtf8(const CodePageTable& table, std::string_view shift_jis) {
  std::string out;
  for (std::size_t at = 0; at < shift_jis.size();) {
    const std::size_t length = CharLengthAt(shift_jis, at);
    const auto found = table.to_unicode.find(CharacterCode(shift_jis.substr(at, length)));
    out += EncodeUtf8(found == table.to_unicode.end() ? U'\uFFFD' : found->second);
    at += length;
  }
  return out;
}

std::string FromUtf8(const CodePageTable& table, std::string_view utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = utf8::SequenceLength(utf8, at);
    char32_t code_point = 0;
    // DecodeUtf8 can leave a partial value in code_point when it fails, so the map is searched
    // only after it succeeds.
    const auto found = DecodeUtf8(utf8.substr(at, length), code_point)
                           ? table.from_unicode.find(code_point)
                           : table.from_unicode.end();
    if (found == table.from_unicode.end()) {
      out.push_back('?');
    } else if (found->second > 0xFF) {
      out.push_back(char(found->second >> 8));
      out.push_back(char(found->second & 0xFF));
    } else {
      out.push_back(char(found->second));
    }
    at += length;
  }
  return out;
}

}  // namespace kiv::sjis
