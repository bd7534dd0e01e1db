#include "author/field_starts.h"

#include <bit>
#include <cstring>

namespace kiv::author {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of each byte of `word` that equals `byte`, and of no other: the marks are
// exact, since every one of them is a field's end.
std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kOnes * byte);
  return ~(((x & kLows) + kLows) | x | kLows);
}

bool EndsField(std::string_view text, std::size_t i) {
  const char c = text[i];
  return c == ',' || c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

}  // namespace

void FieldStarts::MarkAfterFieldEnds(std::string_view text) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time, the byte after the eight read with them for a CR LF across.
    for (; i + 9 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      const std::uint64_t line_feeds = BytesEqual(word, '\n');
      const std::uint64_t next_is_line_feed =
          (line_feeds >> 8) | (text[i + 8] == '\n' ? std::uint64_t(1) << 63 : 0);
      std::uint64_t ends =
          BytesEqual(word, ',') | line_feeds | (BytesEqual(word, '\r') & ~next_is_line_feed);
      for (; ends != 0; ends &= ends - 1) Mark(i + std::size_t(std::countr_zero(ends)) / 8 + 1);
    }
  }
  for (; i < text.size(); ++i) {
    if (EndsField(text, i)) Mark(i + 1);
  }
}

}  // namespace kiv::author
