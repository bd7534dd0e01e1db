#pragma once

// Script text, labels, messages and the save file are Shift-JIS (code page 932) byte strings
// from end to end. These helpers split such a string into characters and convert it to
// Unicode at the edges: a glyph, a message box, a file name.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::sjis {

// A lead byte opens a two-byte character when a valid trail byte follows it.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Length in bytes (1 or 2) of the character that starts at `offset`. A lead byte without a
// valid trail byte after it stands alone as one broken character, so no byte is ever lost and
// a line end or comma after it is never swallowed. Inline: text is cut character by character
// everywhere, the checker's look at every byte of a script included.
inline std::size_t CharLengthAt(std::string_view text, std::size_t offset) {
  if (offset + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[offset])) &&
      IsTrailByte(static_cast<unsigned char>(text[offset + 1]))) {
    return 2;
  }
  return 1;
}

// The text cut into its characters, each a view into `text`.
std::vector<std::string_view> SplitCharacters(std::string_view text);

// A character is full-width when it is a two-byte character of the code page; single bytes,
// half-width katakana included, are half-width.
inline bool IsFullWidth(std::string_view character) {
  return character.size() == 2;
}

// The Unicode code point of one character; U+FFFD for a byte sequence the code page does not
// map.
char32_t ToCodePoint(std::string_view character);

// Whole-text conversions. Bytes that do not convert become U+FFFD (towards Unicode) or "?"
// (towards Shift-JIS), so a conversion never fails and never drops the rest of the text.
std::string ToUtf8(std::string_view shift_jis);
std::string FromUtf8(std::string_view utf8);

// At most the first `max_bytes` bytes of a script text in UTF-8, for a message that quotes it:
// cut at a character, and then followed by how much was left out, as "... (and 123 more
// bytes)". A message names a field; it does not carry a field of a hundred megabytes.
std::string ToUtf8Excerpt(std::string_view shift_jis, std::size_t max_bytes);
inline constexpr std::size_t kExcerptBytes = 200;

}  // namespace kiv::sjis
