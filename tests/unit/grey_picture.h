#pragma once

// A picture in the screen's four greys, as the golden screens keep it: the window's pixels one
// byte each, read from and written to binary PGM (P5, 8 bits), the simplest picture file that
// image viewers open and that two copies of can be compared byte for byte.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kiv::testing {

struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> greys;  // row by row from the top

  std::uint8_t At(int x, int y) const { return greys[std::size_t(y) * width + x]; }
  bool operator==(const GreyPicture&) const = default;
};

// A PGM file that cannot be read: the message says what is wrong with it.
class BadPicture : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string EncodePgm(const GreyPicture& picture);
// Reads a binary PGM with a maximum value of 255; throws BadPicture for anything else.
GreyPicture DecodePgm(std::string_view bytes);

// The window's pixels as greys; throws BadPicture naming the first pixel whose red, green and
// blue differ, since a grey picture cannot hold it.
GreyPicture GreysOfWindow(const std::vector<platform::Pixel>& pixels);
std::vector<platform::Pixel> PixelsOfGreys(const GreyPicture& picture);

// The first pixel, row by row, that is none of the palette's greys 255, 170, 85 and 0.
struct StrayGrey {
  int x, y;
  int grey;
};
std::optional<StrayGrey> FirstStrayGrey(const GreyPicture& picture);

}  // namespace kiv::testing
