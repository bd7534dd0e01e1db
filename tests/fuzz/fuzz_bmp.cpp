// Loading a BMP picture and drawing it on a screen-sized surface: the decoder, the doubling a
// picture holder does, and the opaque, masked and stretched copies with fuzzed rectangles.
//
// Properties: a file is either refused with a PictureError or decodes to a picture within
// the limits, with one 0x00RRGGBB pixel per place; doubling makes every picture pixel an
// exact 2 x 2 block; every copy changes only destination pixels whose source lies inside
// both surfaces and the rectangle, each to exactly the pixel the copy defines, and leaves
// every other pixel as it was.
//
// Input: 13 bytes of drawing parameters, then the file. The parameters are six signed 16-bit
// numbers, little-endian, in logical pixels as the picture command passes them (destination
// x and y, source x and y, width, height), then one byte choosing the copy (0 opaque, 1
// masked by the picture as decoded, before doubling, 2 the whole picture stretched).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_support.h"
#include "handheld/bmp_loader.h"
#include "handheld/raster.h"
#include "platform/platform.h"

namespace {

using kiv::fuzz::Violated;
using kiv::handheld::Pixel;
using kiv::handheld::Surface;

constexpr std::size_t kParameterBytes = 13;
// Doubling a picture of the largest size costs far more than an input is given; the doubling
// is the same code at every size, so larger pictures are drawn as they were decoded.
constexpr std::int64_t kMaxDoubledPixels = 256 * 176;

std::int16_t Int16At(const std::uint8_t* at) {
  return std::int16_t(std::uint16_t(at[0] | at[1] << 8));
}

// Window pixels from logical ones, in 16 bits, as the picture command computes them.
int Twice(std::int16_t value) {
  return std::int16_t(2 * value);
}

// What a holder does to a loaded picture: grow it to twice its size, then stretch its
// top-left quarter over the whole of it.
Surface Doubled(const Surface& picture) {
  Surface holder = picture;
  holder.Resize(holder.width * 2, holder.height);
  holder.Resize(holder.width, holder.height * 2);
  kiv::handheld::StretchBlock(holder, 0, 0, holder.width / 2, holder.height / 2, holder, 0, 0,
                              holder.width, holder.height);
  for (int y = 0; y < holder.height; ++y) {
    for (int x = 0; x < holder.width; ++x) {
      if (holder.At(x, y) != picture.At(x / 2, y / 2)) Violated("doubling moved a pixel");
    }
  }
  return holder;
}

// A screen that shows where it was drawn on: every pixel differs from its neighbours and from
// every colour a picture can hold (those are below 0x01000000).
Surface MarkedScreen() {
  Surface screen(kiv::platform::kWindowWidth, kiv::platform::kWindowHeight);
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = 0x7F000000 | Pixel(i);
  return screen;
}

bool Inside(std::int64_t value, std::int64_t start, std::int64_t length, std::int64_t size) {
  return value >= start && value < start + length && value >= 0 && value < size;
}

// Checks a copy of the rectangle at (sx, sy) of `image` to (dx, dy), opaque when `mask` is
// null: `before` is the screen before it, `after` after it.
void CheckCopy(const Surface& image, const Surface* mask, int sx, int sy, int width, int height,
               int dx, int dy, const Surface& before, const Surface& after) {
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      const std::int64_t from_x = std::int64_t(x) - dx + sx, from_y = std::int64_t(y) - dy + sy;
      const bool copied =
          Inside(from_x, sx, width, image.width) && Inside(from_y, sy, height, image.height);
      Pixel expected = before.At(x, y);
      if (copied) {
        const Pixel source = image.At(int(from_x), int(from_y));
        if (mask == nullptr) {
          expected = source;
        } else {
          // Where the mask has no pixel it counts as black.
          const Pixel mask_pixel =
              mask->Contains(int(from_x), int(from_y)) ? mask->At(int(from_x), int(from_y)) : 0;
          expected = (expected | mask_pixel) & source;
        }
      }
      if (after.At(x, y) != expected) Violated("a copy changed a pixel it should not have");
    }
  }
}

void CheckStretch(const Surface& image, int dx, int dy, int width, int height,
                  const Surface& before, const Surface& after) {
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      Pixel expected = before.At(x, y);
      if (Inside(x, dx, width, after.width) && Inside(y, dy, height, after.height)) {
        // The whole picture over the rectangle, by nearest pixel.
        const std::int64_t from_x = (std::int64_t(x) - dx) * image.width / width;
        const std::int64_t from_y = (std::int64_t(y) - dy) * image.height / height;
        expected = image.At(int(from_x), int(from_y));
      }
      if (after.At(x, y) != expected) Violated("a stretch changed a pixel it should not have");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kParameterBytes) return 0;
  const int dx = Twice(Int16At(data)), dy = Twice(Int16At(data + 2));
  const int sx = Twice(Int16At(data + 4)), sy = Twice(Int16At(data + 6));
  const int width = Twice(Int16At(data + 8)), height = Twice(Int16At(data + 10));
  const int copy_kind = data[12] % 3;

  Surface picture;
  try {
    picture = kiv::handheld::DecodeBmp(
        std::span<const std::uint8_t>(data + kParameterBytes, size - kParameterBytes), "fuzz.bmp");
  } catch (const kiv::handheld::PictureError&) {
    return 0;
  }
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kiv::handheld::kMaxPictureSide ||
      picture.height > kiv::handheld::kMaxPictureSide ||
      std::int64_t(picture.width) * picture.height > kiv::handheld::kMaxPicturePixels ||
      picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)) {
    Violated("a decoded picture is past the limits or has another number of pixels");
  }
  for (Pixel pixel : picture.pixels) {
    if (pixel > 0xFFFFFF) Violated("a decoded pixel is no 0x00RRGGBB colour");
  }

  const Surface image = std::int64_t(picture.width) * picture.height * 4 <= kMaxDoubledPixels
                            ? Doubled(picture)
                            : picture;
  const Surface before = MarkedScreen();
  Surface screen = before;
  switch (copy_kind) {
    case 0:
      kiv::handheld::CopyBlock(image, sx, sy, width, height, screen, dx, dy);
      CheckCopy(image, nullptr, sx, sy, width, height, dx, dy, before, screen);
      break;
    case 1:
      // The picture as it was decoded masks its doubled self: a mask smaller than its image.
      kiv::handheld::MaskedCopyBlock(image, picture, sx, sy, width, height, screen, dx, dy);
      CheckCopy(image, &picture, sx, sy, width, height, dx, dy, before, screen);
      break;
    default: {
      // A stretch visits its whole destination rectangle, so it is kept near the screen's size.
      const int stretch_width = 1 + (width & 0x1FF), stretch_height = 1 + (height & 0x1FF);
      kiv::handheld::StretchBlock(image, 0, 0, image.width, image.height, screen, dx, dy,
                                  stretch_width, stretch_height);
      CheckStretch(image, dx, dy, stretch_width, stretch_height, before, screen);
      break;
    }
  }
  return 0;
}
