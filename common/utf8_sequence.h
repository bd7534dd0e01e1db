#pragma once

// Where one UTF-8 sequence ends, for the conversions towards Shift-JIS of every platform: a
// broken sequence is replaced as one character, and the text after it is kept.

#include <cstddef>
#include <string_view>

namespace kiv::utf8 {

// How many bytes the UTF-8 sequence at `offset` takes: as many as its first byte announces, cut
// short before a byte that cannot continue it. A byte that cannot start one stands alone.
inline std::size_t SequenceLength(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  std::size_t taken = 1;
  while (taken < length && offset + taken < text.size() &&
         (static_cast<unsigned char>(text[offset + taken]) & 0xC0) == 0x80) {
    ++taken;
  }
  return taken;
}

}  // namespace kiv::utf8
