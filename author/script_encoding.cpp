#include "author/script_encoding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "author/script_lines.h"
#include "author/text_checks.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "common/utf8_sequence.h"

namespace kiv::author {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

unsigned char ByteAt(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

// The length of the well-formed UTF-8 sequence at `i` (no overlong form, no surrogate, nothing
// past U+10FFFF), or 0 when there is none.
std::size_t WellFormedLength(std::string_view text, std::size_t i) {
  const unsigned char lead = ByteAt(text, i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (ByteAt(text, i + 1) < low || ByteAt(text, i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((ByteAt(text, i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Whether a UTF-8 sequence of three bytes is Japanese: kana, kanji, Japanese signs and the
// full-width forms, what a script in UTF-8 is made of.
bool IsJapanese(std::string_view text, std::size_t i) {
  const char32_t code = char32_t(ByteAt(text, i) & 0x0F) << 12 |
                        char32_t(ByteAt(text, i + 1) & 0x3F) << 6 | (ByteAt(text, i + 2) & 0x3F);
  return (code >= 0x3000 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
         (code >= 0xFF00 && code <= 0xFFEF);
}

// UTF-8 throughout, with sequences of more than one byte. Bytes that are also whole Shift-JIS
// (a half-width katakana before one of the signs "｡" to "ｿ" reads as a Latin letter) are taken
// for UTF-8 only when they hold Japanese in UTF-8, so a Shift-JIS script is never told to be
// saved again.
bool LooksLikeUtf8(std::string_view script) {
  bool multi_byte = false, japanese = false;
  for (std::size_t i = 0; i < script.size();) {
    // Most of a script is ASCII: eight bytes at a time while none has its high bit.
    while (i + 8 <= script.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, script.data() + i, 8);
      if ((eight & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    if (i == script.size()) break;
    const std::size_t length = WellFormedLength(script, i);
    if (length == 0) return false;
    multi_byte = multi_byte || length > 1;
    japanese = japanese || (length == 3 && IsJapanese(script, i));
    i += length;
  }
  return multi_byte && (japanese || !IsPlainShiftJis(script));
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its mark, to UTF-8; a lone surrogate or an odd last byte becomes U+FFFD, which
// Shift-JIS then turns into "?" like any other character it has no form for.
std::string Utf16ToUtf8(std::string_view units, bool big_endian) {
  const auto unit = [&](std::size_t i) {
    const auto a = char16_t(ByteAt(units, i)), b = char16_t(ByteAt(units, i + 1));
    return big_endian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
  };
  std::string utf8;
  utf8.reserve(units.size());
  std::size_t i = 0;
  for (; i + 1 < units.size(); i += 2) {
    const char16_t first = unit(i);
    if (first >= 0xD800 && first <= 0xDBFF && i + 3 < units.size()) {
      const char16_t second = unit(i + 2);
      if (second >= 0xDC00 && second <= 0xDFFF) {
        AppendUtf8(utf8, 0x10000 + ((char32_t(first) - 0xD800) << 10) + (second - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(utf8, first >= 0xD800 && first <= 0xDFFF ? U'\uFFFD' : char32_t(first));
  }
  if (i < units.size()) AppendUtf8(utf8, U'\uFFFD');
  return utf8;
}

}  // namespace

std::optional<ScriptEncoding> ForeignEncoding(std::string_view script) {
  if (script.starts_with(kUtf16LittleMark)) return ScriptEncoding::Utf16LittleEndian;
  if (script.starts_with(kUtf16BigMark)) return ScriptEncoding::Utf16BigEndian;
  if (script.starts_with(kUtf8Mark)) return ScriptEncoding::Utf8WithMark;
  if (LooksLikeUtf8(script)) return ScriptEncoding::Utf8;
  return std::nullopt;
}

std::string_view EncodingName(ScriptEncoding encoding) {
  switch (encoding) {
    case ScriptEncoding::Utf8:
    case ScriptEncoding::Utf8WithMark:  // the mark changes nothing the author does
      return "UTF-8";
    case ScriptEncoding::Utf16LittleEndian:
      return Tr("UTF-16 (little-endian)");
    case ScriptEncoding::Utf16BigEndian:
      return Tr("UTF-16 (big-endian)");
  }
  return Tr("another encoding");
}

std::string_view AsUtf8(std::string_view script, ScriptEncoding encoding, std::string& storage) {
  switch (encoding) {
    case ScriptEncoding::Utf8:
      return script;
    case ScriptEncoding::Utf8WithMark:
      return script.substr(kUtf8Mark.size());
    case ScriptEncoding::Utf16LittleEndian:
      storage = Utf16ToUtf8(script.substr(kUtf16LittleMark.size()), false);
      return storage;
    case ScriptEncoding::Utf16BigEndian:
      storage = Utf16ToUtf8(script.substr(kUtf16BigMark.size()), true);
      return storage;
  }
  return script;
}

std::string SaveAsShiftJis(std::string_view utf8, std::vector<LostCharacter>& lost) {
  std::string shift_jis = sjis::FromUtf8(utf8);
  // Line ends are ASCII and convert as they are, so the lines of the two texts pair up; only a
  // line with more "?" after the conversion than before lost a character, and only such a
  // line is looked at one character at a time.
  const auto count = [](std::string_view line) {
    return std::count(line.begin(), line.end(), '?');
  };
  const ScriptLines lines(utf8);
  std::size_t from_utf8 = 0, from_sjis = 0;
  while (from_utf8 <= utf8.size() && from_sjis <= shift_jis.size()) {
    const std::size_t end_utf8 = std::min(utf8.find('\n', from_utf8), utf8.size());
    const std::size_t end_sjis = std::min(shift_jis.find('\n', from_sjis), shift_jis.size());
    const std::string_view before = utf8.substr(from_utf8, end_utf8 - from_utf8);
    const std::string_view after =
        std::string_view(shift_jis).substr(from_sjis, end_sjis - from_sjis);
    if (count(after) > count(before)) {
      LostCharacter found{0, {}, -1};
      for (std::size_t i = 0; i < before.size();) {
        const std::size_t length = utf8::SequenceLength(before, i);
        const std::string_view character = before.substr(i, length);
        if (length > 1 && sjis::FromUtf8(character) == "?") {
          if (found.utf8.empty()) {
            // The line as the reader counts it, a lone CR included.
            found.line = lines.LineOf(from_utf8 + i);
            found.utf8 = std::string(character);
          }
          ++found.more;
        }
        i += length;
      }
      if (!found.utf8.empty()) lost.push_back(std::move(found));
    }
    from_utf8 = end_utf8 + 1;
    from_sjis = end_sjis + 1;
  }
  return shift_jis;
}

}  // namespace kiv::author
