#pragma once

// Reading BMP pictures into surfaces of 0x00RRGGBB pixels, top row first, colours exactly as
// the file holds them, by a decoder of our own, so every platform draws the same pixels.
// Read: the OS/2 1.x header of 12 bytes and the 40-byte one with its successors (52, 56, 108,
// 124 bytes); 1, 4 and 8 bits per pixel through a palette, 8 and 4 bits also run-length
// encoded, 16 bits in 5-5-5 or through channel masks (5-6-5 and others), 24 bits, 32 bits
// plain or through channel masks (with or without an alpha mask, which is ignored); rows from
// the bottom up or from the top down.
//
// A channel of fewer than 8 bits is widened by repeating its bits (5-bit 31 is 255, 16 is
// 132). A pixel naming a colour past the end of its palette fails the picture, as does one
// naming a palette colour that the file ends before. Pixels the run-length codes skip take
// the palette's first colour; codes that run past the end of a row or past the last row are
// dropped there. Layouts beyond these (JPEG or PNG inside a BMP, 2 bits per pixel, more than
// one plane) fail with the reason.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "handheld/raster.h"

namespace kiv::handheld {

// A picture file that is missing or no readable BMP. The text names the file as the caller
// named it.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits on the pictures drawn. A picture holder keeps a picture at twice its size, and the
// drawing coordinates are doubled in 16 bits, so no part of a picture past 16384 pixels a side
// can ever be drawn; the total keeps a doubled holder under 64 MB.
inline constexpr std::int64_t kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 22;
// No BMP within those limits comes near this size; a larger file is not read into memory.
inline constexpr std::uintmax_t kMaxPictureFileBytes = std::uintmax_t(64) << 20;

// Decodes the bytes of a BMP file. `name_utf8` is how failures name the file. The header is
// checked before anything is decoded: a size past the limits or more pixel data than the
// file holds fails without allocating the picture. Throws PictureError.
Surface DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name_utf8);

// Reads and decodes the file `file`; throws PictureError naming `name_utf8` when it is
// missing, unreadable or no readable BMP.
Surface LoadBmp(const std::filesystem::path& file, std::string_view name_utf8);

}  // namespace kiv::handheld
