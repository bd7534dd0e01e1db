#pragma once

// The Japanese code page written out as a table, for a system whose C library has no CP932
// (the browser's): the build reads the table off the Linux conversion, character by character,
// and the player converts with it, so both convert every byte alike.
//
// The file: "KIVCP932", then two lists, each a 4-byte count followed by its pairs. Towards
// Unicode, pairs of a 2-byte Shift-JIS code (a single byte as 0x00XX, a two-byte character as
// lead << 8 | trail) and a 4-byte code point; towards Shift-JIS, pairs of a 4-byte code point
// and a 2-byte code. All numbers little-endian.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kiv::sjis {

struct CodePageTable {
  std::unordered_map<std::uint16_t, char32_t> to_unicode;
  std::unordered_map<char32_t, std::uint16_t> from_unicode;
};

// The code of one Shift-JIS character as the table keys it (one or two bytes).
std::uint16_t CharacterCode(std::string_view character);

std::string WriteCodePageTable(const CodePageTable& table);
// Throws std::runtime_error when the bytes are no table or are cut short.
CodePageTable ReadCodePageTable(std::string_view bytes);

// The conversions of shift_jis.h through a table: a character or sequence that the table does
// not hold becomes U+FFFD or "?", as the system's own conversions do.
std::string ToUtf8(const CodePageTable& table, std::string_view shift_jis);
std::string FromUtf8(const CodePageTable& table, std::string_view utf8);

// The table of this system's own conversions (shift_jis.h), read character by character:
// every single byte and every lead byte with every trail byte towards Unicode, every code
// point below U+10000 towards Shift-JIS. `code_points` receives every code point a character
// converts to, U+FFFD included: those a glyph can be asked for.
CodePageTable ReadSystemCodePage(std::vector<char32_t>* code_points = nullptr);

// One code point as UTF-8.
std::string EncodeUtf8(char32_t code_point);

}  // namespace kiv::sjis
