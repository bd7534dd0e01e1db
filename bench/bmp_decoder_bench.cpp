// How fast a picture of the handheld's size (128 x 88) is decoded, in the layouts authors'
// paint programs save most: 8 bits through a palette, plain and run-length encoded, and 24
// bits. Reported as pixels/s.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "handheld/bmp_loader.h"
#include "tools/bmp_writer.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 88;

// A scene of 64 greys: bands of flat colour with a dithered stretch in every row, so the
// run-length encoding has both long runs and stretches of single pixels.
std::vector<std::uint32_t> Scene() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int level = (y / 6 * 4 + x / 32) % 64;
      if (x >= 40 && x < 72) level = (level + (x + y) % 3) % 64;
      const std::uint32_t grey = std::uint32_t(level * 4);
      pixels.push_back(grey << 16 | grey << 8 | grey);
    }
  }
  return pixels;
}

void DecodeScene(benchmark::State& state, const kiv::tools::BmpOptions& options) {
  const std::string file = kiv::tools::EncodeBmp(kWidth, kHeight, Scene(), options);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file.data()),
                                            file.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(kiv::handheld::DecodeBmp(bytes, "scene.bmp"));
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}

void BM_Decode8Bits(benchmark::State& state) {
  DecodeScene(state, {.bits_per_pixel = 8});
}
BENCHMARK(BM_Decode8Bits);

void BM_DecodeRle8(benchmark::State& state) {
  DecodeScene(state, {.bits_per_pixel = 8, .compression = kiv::tools::BmpCompression::kRle8});
}
BENCHMARK(BM_DecodeRle8);

void BM_Decode24Bits(benchmark::State& state) {
  DecodeScene(state, {.bits_per_pixel = 24});
}
BENCHMARK(BM_Decode24Bits);

}  // namespace

BENCHMARK_MAIN();
