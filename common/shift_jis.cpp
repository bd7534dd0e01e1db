/*
 * Steps through Shift-JIS text one character at a time and turns single characters into code
 * points. Splitting and excerpting both advance by CharLengthAt, which is 1 or 2, so their loops
 * end and a two-byte character is never cut in half.
 */
#include "common/shift_jis.h"

#include <string>

// What is the same on every system: characters found by their lead and trail bytes, and code
// points read off the UTF-8 that the system's converter gives (shift_jis_posix.cpp,
// shift_jis_win32.cpp).

namespace kiv::sjis {

std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t length = CharLengthAt(text, offset);
    characters.push_back(text.substr(offset, length));
    offset += length;
  }
  return characters;
}

char32_t ToCodePoint(std::string_view character) {
  const std::string utf8 = ToUtf8(character);
  // An empty character converts to empty text, so this must come before byte(0) is read.
  if (utf8.empty()) return U'\uFFFD';
  const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
  const char32_t lead = byte(0);
  if (lead < 0x80) return lead;
  if (lead < 0xE0 && utf8.size() >= 2) return ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
  if (lead < 0xF0 && utf8.size() >= 3) {
    // For example E3 81 82 gives 0x3000 | 0x40 | 0x02 = U+3042.
    return ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  if (utf8.size() >= 4) {
    return ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
           (byte(3) & 0x3F);
  }
  return U'\uFFFD';
}

std::string ToUtf8Excerpt(std::string_view shift_jis, std::size_t max_bytes) {
  if (shift_jis.size() <= max_bytes) return ToUtf8(shift_jis);
  std::size_t kept = 0;
  while (kept < shift_jis.size()) {
    const std::size_t length = CharLengthAt(shift_jis, kept);
    // With max_bytes 3 and two two-byte characters, the second would end at 4, so kept stays 2 and
    // the note counts 2 more bytes.
    if (kept + length > max_bytes) break;
    kept += length;
  }
  return ToUtf8(shift_jis.substr(0, kept)) + "... (and " + std::to_string(shift_jis.size() - kept) +
         " more bytes)";
}

}  // namespace kiv::sjis
