#pragma once

// PNG files of pictures with 8-bit channels, written and read by Debian's stb headers
// (header-only, so the same code serves every system).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::platform {

// A picture row by row from the top, `channels` bytes a pixel: 1 grey, 3 red green blue.
struct RasterImage {
  int width = 0;
  int height = 0;
  int channels = 1;
  std::vector<std::uint8_t> bytes;

  bool operator==(const RasterImage&) const = default;
};

// The bytes of a PNG file of the picture, with its channels as they are (a grey picture is a
// greyscale PNG); empty when PngRefusal gives a reason, or when the memory runs out.
std::string EncodePng(const RasterImage& image);

// Why the picture cannot be encoded: its size does not match its bytes, or it is larger than
// the encoder's counts reach (its rows, a filter byte before each, past 2^31 - 1 bytes: a
// contact sheet of about 200,000 screens). Nothing when it can be.
std::optional<std::string> PngRefusal(const RasterImage& image);

// The picture a PNG file holds, as red green blue whatever the file's own colour type; nothing
// for bytes that are no PNG or a PNG that cannot be read.
std::optional<RasterImage> DecodePngAsRgb(std::string_view bytes);

}  // namespace kiv::platform
