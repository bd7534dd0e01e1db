/*
 * Converts grey pictures between three forms: binary PGM bytes, a GreyPicture with one byte per
 * pixel, and window pixels with the grey repeated in red, green and blue. Decoding reads the
 * header fields in their fixed order through a HeaderReader, whose position moves forward with
 * each one, and then takes the rest of the bytes as pixels. Input that does not fit throws
 * BadPicture, while a grey outside the four accepted levels is returned to the caller as a
 * position and value.
 */
#include "grey_picture.h"

#include <cctype>
#include <charconv>

namespace kiv::testing {

namespace {

// Reads the PGM header's fields: whitespace-separated decimal numbers, with comments from '#'
// to the end of a line between them.
class HeaderReader {
 public:
  explicit HeaderReader(std::string_view bytes) : bytes_(bytes) {}

  // std::from_chars skips no leading whitespace, so that is done first. A number too large for
  // int, a zero and a negative one all throw. The position stops right after the last digit, where
  // PixelsStart expects the closing whitespace.
  int Number(std::string_view what) {
    SkipSpaceAndComments();
    int value = 0;
    const char* begin = bytes_.data() + position_;
    const auto [end, error] = std::from_chars(begin, bytes_.data() + bytes_.size(), value);
    if (error != std::errc{} || end == begin || value <= 0) {
      throw BadPicture("the PGM header has no valid " + std::string(what));
    }
    position_ += std::size_t(end - begin);
    return value;
  }
  // The single whitespace byte that ends the header, after which the pixels start.
  std::size_t PixelsStart() {
    // Just one byte is passed over, since a first pixel of value 10 or 32 would itself look like
    // whitespace, and one of 35 like a '#'.
    if (position_ >= bytes_.size() ||
        !std::isspace(static_cast<unsigned char>(bytes_[position_]))) {
      throw BadPicture("the PGM header does not end in whitespace");
    }
    return position_ + 1;
  }

 private:
  void SkipSpaceAndComments() {
    while (position_ < bytes_.size()) {
      const char c = bytes_[position_];
      if (c == '#') {
        while (position_ < bytes_.size() && bytes_[position_] != '\n') ++position_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++position_;
      } else {
        break;
      }
    }
  }

  std::string_view bytes_;
  std::size_t position_ = 2;  // after the magic number
};

}  // namespace

std::string EncodePgm(const GreyPicture& picture) {
  std::string bytes =
      "P5\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  bytes.append(picture.greys.begin(), picture.greys.end());
  return bytes;
}

GreyPicture DecodePgm(std::string_view bytes) {
  if (!bytes.starts_with("P5")) throw BadPicture("not a binary PGM: it does not start with P5");
  HeaderReader header(bytes);
  GreyPicture picture;
  picture.width = header.Number("width");
  picture.height = header.Number("height");
  if (header.Number("maximum grey") != 255) {
    throw BadPicture("the PGM's maximum grey is not 255, so its greys are not one byte each");
  }
  const std::size_t start = header.PixelsStart();
  const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
  // PixelsStart found a byte before start, so start is at most the size and the subtraction cannot
  // wrap. Surplus bytes are refused as well as missing ones.
  if (bytes.size() - start != count) {
    throw BadPicture("the PGM holds " + std::to_string(bytes.size() - start) +
                     " bytes of pixels, not the " + std::to_string(count) + " of " +
                     std::to_string(picture.width) + " x " + std::to_string(picture.height));
  }
  picture.greys.assign(bytes.begin() + std::ptrdiff_t(start), bytes.end());
  return picture;
}

GreyPicture GreysOfWindow(const std::vector<platform::Pixel>& pixels) {
  GreyPicture picture{platform::kWindowWidth, platform::kWindowHeight, {}};
  if (pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
    throw BadPicture("the window shows " + std::to_string(pixels.size()) + " pixels, not " +
                     std::to_string(picture.width) + " x " + std::to_string(picture.height));
  }
  picture.greys.reserve(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const platform::Pixel pixel = pixels[i];
    // Shifts bind tighter than &, so 0xAAAAAA gives 170 three times; bits above the lowest 24 are
    // ignored.
    const std::uint8_t red = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    if (red != green || green != blue) {
      throw BadPicture("window pixel " + std::to_string(i % picture.width) + "," +
                       std::to_string(i / picture.width) + " is not grey");
    }
    picture.greys.push_back(red);
  }
  return picture;
}

std::vector<platform::Pixel> PixelsOfGreys(const GreyPicture& picture) {
  std::vector<platform::Pixel> pixels;
  pixels.reserve(picture.greys.size());
  for (const std::uint8_t grey : picture.greys) {
    // The inverse of GreysOfWindow: grey 85 (0x55) becomes 0x555555.
    pixels.push_back(platform::Pixel(grey) << 16 | platform::Pixel(grey) << 8 | grey);
  }
  return pixels;
}

// Searches row by row from the top, so the result is the first in reading order.
std::optional<StrayGrey> FirstStrayGrey(const GreyPicture& picture) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int grey = picture.At(x, y);
      if (grey != 255 && grey != 170 && grey != 85 && grey != 0) return StrayGrey{x, y, grey};
    }
  }
  return std::nullopt;
}

}  // namespace kiv::testing
