#include "author/shift_jis_characters.h"

#include <array>
#include <bitset>
#include <cstring>
#include <string>

#include "common/shift_jis.h"

namespace kiv::author {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Bit (lead << 8 | trail) is set when the pair converts to a character.
using PairTable = std::bitset<65536>;

// Each lead byte's row is converted at once: every trail byte after the lead, each pair
// followed by a line end, so the converted row splits at its line ends into one piece per
// pair (a pair that does not convert gives one replacement character and no more).
PairTable MakePairTable() {
  PairTable table;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!sjis::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    std::string row;
    std::array<unsigned, 256> trails{};
    std::size_t count = 0;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!sjis::IsTrailByte(static_cast<unsigned char>(trail))) continue;
      row += char(lead);
      row += char(trail);
      row += '\n';
      trails[count++] = trail;
    }
    const std::string converted = sjis::ToUtf8(row);
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t end = converted.find('\n', start);
      if (end == std::string::npos) break;
      const std::string_view piece = std::string_view(converted).substr(start, end - start);
      if (!piece.empty() && !piece.starts_with(kReplacement)) table.set(lead << 8 | trails[i]);
      start = end + 1;
    }
  }
  return table;
}

const PairTable& Pairs() {
  static const PairTable table = MakePairTable();
  return table;
}

bool IsSingleByteCharacter(unsigned char byte) {
  return byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF);  // ASCII, half-width katakana
}

}  // namespace

bool IsShiftJisCharacter(std::string_view character) {
  const auto first = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return IsSingleByteCharacter(first);
  return Pairs().test(first << 8 | static_cast<unsigned char>(character[1]));
}

bool IsAllShiftJis(std::string_view text) {
  const PairTable* pairs = nullptr;  // made only for a text that is not all ASCII
  for (std::size_t i = 0; i < text.size();) {
    // Most of a script is ASCII: eight bytes at a time while none has its high bit.
    while (i + 8 <= text.size()) {
      std::uint64_t eight;
      std::memcpy(&eight, text.data() + i, 8);
      if ((eight & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    if (i == text.size()) break;
    const std::size_t length = sjis::CharLengthAt(text, i);
    const auto first = static_cast<unsigned char>(text[i]);
    if (length == 1) {
      if (!IsSingleByteCharacter(first)) return false;
    } else {
      if (pairs == nullptr) pairs = &Pairs();
      if (!pairs->test(first << 8 | static_cast<unsigned char>(text[i + 1]))) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace kiv::author
