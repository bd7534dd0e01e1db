#pragma once

// Writes pictures as BMP files in every layout an author's paint program may produce: 1, 4
// and 8 bits per pixel through a palette (8 and 4 bits also run-length encoded), 16 bits in
// 5-5-5 or, through channel masks, 5-6-5, 24 bits, and 32 bits; rows stored from the bottom up
// (the usual order) or from the top down.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace kiv::tools {

enum class BmpCompression {
  kNone,       // pixels as they are
  kRle8,       // 8 bits per pixel, run-length encoded
  kRle4,       // 4 bits per pixel, run-length encoded
  kBitfields,  // 16 or 32 bits per pixel with the channel masks written out
};

struct BmpOptions {
  int bits_per_pixel = 24;  // 1, 4, 8, 16, 24 or 32
  BmpCompression compression = BmpCompression::kNone;
  bool top_down = false;  // rows from the top, marked by a negative height
  // 16 bits with channel masks: 5-6-5 instead of 5-5-5.
  bool green_six_bits = false;
  // The colours of a palette picture, in index order; empty to take the picture's distinct
  // colours in the order they first appear (from the top left).
  std::vector<std::uint32_t> palette = {};
};

// The bytes of a BMP file holding `pixels` (0x00RRGGBB, row by row from the top, width x
// height of them). 16 bits keep the top bits of each channel. Throws std::invalid_argument
// for a layout that does not exist (RLE8 at 4 bits, say), a size that does not match the
// pixels, or a palette picture with more colours than its bits can index.
std::string EncodeBmp(int width, int height, std::span<const std::uint32_t> pixels,
                      const BmpOptions& options = {});

// Writes EncodeBmp's bytes to `file`; throws std::runtime_error when the file cannot be
// written.
void WriteBmp(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint32_t> pixels, const BmpOptions& options = {});

}  // namespace kiv::tools
