/*
 * Turns the window's pixels into a RasterImage in two passes: the first decides between one
 * channel and three, the second copies the bytes.
 */
#include "platform/png/window_picture.h"

#include <algorithm>
#include <cstdint>

namespace kiv::platform {

RasterImage WindowPicture(std::span<const Pixel> pixels) {
  const int width = kWindowWidth, height = kWindowHeight;
  const bool grey = std::all_of(pixels.begin(), pixels.end(), [](Pixel pixel) {
    return ((pixel >> 16) & 0xFF) == (pixel & 0xFF) && ((pixel >> 8) & 0xFF) == (pixel & 0xFF);
  });
  RasterImage image{width, height, grey ? 1 : 3, {}};
  image.bytes.reserve(pixels.size() * std::size_t(image.channels));
  for (const Pixel pixel : pixels) {
    if (grey) {
      // Red, green and blue are equal here, so the low byte alone is the grey: 0x555555 gives
      // 0x55.
      image.bytes.push_back(std::uint8_t(pixel));
    } else {
      image.bytes.push_back(std::uint8_t(pixel >> 16));
      image.bytes.push_back(std::uint8_t(pixel >> 8));
      image.bytes.push_back(std::uint8_t(pixel));
    }
  }
  return image;
}

}  // namespace kiv::platform
