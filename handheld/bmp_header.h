#pragma once

// The headers of a BMP file, read and checked before any pixel is: the file header, one of the
// information headers (the 12-byte OS/2 1.x one or the 40-byte one and its longer successors of
// 52, 56, 108 and 124 bytes, which all begin like it), the channel masks and the palette. Every
// size and offset is checked against the limits and against the bytes the file holds, so the
// pixel decoding that follows needs no checks of its own but those of the run-length codes.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "handheld/raster.h"

namespace kiv::handheld {

// One colour channel of a 16- or 32-bit pixel: the bits `mask` selects, `shift` bits up.
struct ChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;  // how many bits the channel has; 0 for a channel the pixels do not hold
};

struct BmpHeader {
  enum class Layout {
    kIndexed,      // 1, 4 or 8 bits per pixel through the palette
    kRunLength8,   // 8 bits per pixel through the palette, run-length encoded
    kRunLength4,   // 4 bits per pixel through the palette, run-length encoded
    kMasked,       // 16 or 32 bits per pixel through channel masks (given or the defaults)
    kBlueGreenRed  // 24 bits per pixel, a byte a channel
  };

  Layout layout = Layout::kBlueGreenRed;
  int width = 0;
  int height = 0;         // always positive; top_down tells the order of the rows
  bool top_down = false;  // the first stored row is the top one
  int bits_per_pixel = 0;
  std::size_t data_offset = 0;       // where the pixel data begin in the file
  std::vector<Pixel> palette;        // 0x00RRGGBB, for the palette layouts
  std::array<ChannelMask, 3> masks;  // red, green, blue, for kMasked

  // The bytes of one stored row of an uncompressed layout, padded to a multiple of four.
  std::size_t RowBytes() const {
    return (std::size_t(width) * std::size_t(bits_per_pixel) + 31) / 32 * 4;
  }
};

// Throws the PictureError of the picture named `name_utf8` that cannot be loaded for `reason`.
[[noreturn]] void ThrowPictureError(std::string_view name_utf8, std::string_view reason);

// Refuses a file too large to be any picture the monitor draws, before it is read.
void CheckPictureFileSize(std::uintmax_t size, std::string_view name_utf8);

// Reads and checks the headers of the BMP file `bytes`, so that nothing is allocated for a
// size the file cannot hold or the monitor would never draw. Throws PictureError naming
// `name_utf8` with the reason.
BmpHeader ReadBmpHeader(std::span<const std::uint8_t> bytes, std::string_view name_utf8);

}  // namespace kiv::handheld
