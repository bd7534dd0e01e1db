/*
 * XORs bytes with a key table filled once, keeping its place between calls, so splitting the input
 * differently gives the same output.
 */
#include "encoder/key_stream.h"

#include <algorithm>

#include "encoder/kvz_format.h"

namespace kiv::encoder {

KeyStream::KeyStream(std::uint8_t initial_key) {
  std::uint8_t key = initial_key;
  for (std::uint8_t& entry : keys_) {
    key = NextKey(key);
    entry = key;
  }
}

void KeyStream::Apply(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
  while (count > 0) {
    // next_ is at most 255, so a full run ends at index 510 of 512.
    const std::size_t run = std::min(count, kPeriod);
    const std::uint8_t* keys = keys_.data() + next_;
    for (std::size_t i = 0; i < run; ++i) to[i] = static_cast<std::uint8_t>(from[i] ^ keys[i]);
    next_ = (next_ + run) % kPeriod;
    from += run;
    to += run;
    count -= run;
  }
}

}  // namespace kiv::encoder
