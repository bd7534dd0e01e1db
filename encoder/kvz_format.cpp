#include "encoder/kvz_format.h"

namespace kiv::encoder {

namespace {

// A 32-bit linear congruential generator (multiplier 1664525, increment 1013904223, modulus
// 2^32). Its state divided by 2^32 is a uniform value in [0, 1). Which generator and seed it
// is does not matter to a reader of the file, only that they never change, so that the
// encoder's output stays the same from run to run and from build to build.
class Lcg32 {
 public:
  explicit constexpr Lcg32(std::uint32_t seed) : state_(seed) {}

  constexpr double NextUniform() {
    state_ = state_ * 1664525u + 1013904223u;  // unsigned arithmetic wraps modulo 2^32
    return state_ / 4294967296.0;
  }

 private:
  std::uint32_t state_;
};

constexpr std::uint32_t GENERATOR_SEED = 0x4B565A31;

}  // namespace

std::uint8_t DrawInitialKey() {
  Lcg32 generator(GENERATOR_SEED);
  // A value in [0, 1) times 256, truncated: 0 to 255. The product is exact in a double.
  return static_cast<std::uint8_t>(generator.NextUniform() * 256.0);
}

}  // namespace kiv::encoder
