#pragma once

// The keys K1, K2, ... of kiv_sce.kvz (kvz_format.h) XORed over runs of bytes.
//
// The key moves on by the same step before every byte, so the keys repeat every 256 bytes.
// One period written out in a table turns the XOR into a plain loop over two arrays, which the
// compiler runs on many bytes per step; a key carried from byte to byte would make each byte
// wait for the one before.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kiv::encoder {

class KeyStream {
 public:
  // The stream that follows the initial key K0: its first key is K1.
  explicit KeyStream(std::uint8_t initial_key);

  // to[i] = from[i] XOR the next key, for `count` bytes, going on from where the last call
  // stopped. `from` and `to` are the same run or runs that do not overlap.
  void Apply(const std::uint8_t* from, std::uint8_t* to, std::size_t count);

 private:
  static constexpr std::size_t kPeriod = 256;

  // Two periods, so that the next kPeriod keys from any place in the first are in a row.
  std::array<std::uint8_t, 2 * kPeriod> keys_{};
  std::size_t next_ = 0;  // where the next key is in the first period
};

}  // namespace kiv::encoder
