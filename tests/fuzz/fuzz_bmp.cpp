// Loading a BMP picture and drawing it on the screen: the decoder, the picture holders'
// loading and doubling (Pictures::DrawPicture, as the picture command uses it), the opaque and
// the masked copies with fuzzed rectangles, and a stretch of the holder onto the screen.
//
// Properties: a file is either refused with a PictureError or decodes to a picture within
// the limits, with one 0x00RRGGBB pixel per place; the holder keeps it doubled, every picture
// pixel an exact 2 x 2 block; every copy changes only screen pixels whose source lies inside
// both surfaces and the rectangle, each to exactly the pixel the copy defines, and leaves
// every other pixel as it was.
//
// Input: 13 bytes of drawing parameters, then the file. The parameters are six signed 16-bit
// numbers, little-endian, in logical pixels as the picture command passes them (destination
// x and y, source x and y, width, height), then one byte whose bit 0 draws through a mask (a
// fixed picture smaller than most) and whose bit 1 then stretches the holder over a rectangle
// at the destination, its sides 1 plus twice the width and height, modulo 512.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "handheld/bmp_loader.h"
#include "handheld/glyph_font.h"
#include "handheld/pictures.h"
#include "handheld/raster.h"
#include "handheld/screen.h"
#include "platform/headless/headless_platform.h"
#include "tools/bmp_writer.h"

namespace {

using kiv::fuzz::Violated;
using kiv::handheld::Pixel;
using kiv::handheld::Surface;

constexpr std::size_t kParameterBytes = 13;
// Pictures up to this size are also loaded into a holder and drawn; larger ones, which cost
// far more time an input than the rest, are only decoded: the doubling is the same code at
// every size.
constexpr std::int64_t kMaxDrawnPixels = 512 * 512;
constexpr int kMaskWidth = 24, kMaskHeight = 16;

std::int16_t Int16At(const std::uint8_t* at) {
  return std::int16_t(std::uint16_t(at[0] | at[1] << 8));
}

// Window pixels from logical ones, in 16 bits, as the picture command computes them.
int Twice(std::int16_t value) {
  return std::int16_t(2 * value);
}

// What a picture holder draws on: a screen, its glyph font and platform made once per process
// (finding the font takes far longer than an input), and a folder for the picture files.
struct Stage {
  Stage() {
    std::vector<std::uint32_t> mask;
    for (int y = 0; y < kMaskHeight; ++y) {
      for (int x = 0; x < kMaskWidth; ++x) mask.push_back((x + y) % 3 ? 0xFFFFFF : 0x000000);
    }
    kiv::tools::WriteBmp(folder.path() / "mask.bmp", kMaskWidth, kMaskHeight, mask);
  }
  kiv::fuzz::TempFolder folder;
  kiv::platform::HeadlessPlatform platform;
  kiv::handheld::GlyphFont font;
};

void CheckDoubled(const Surface& holder, const Surface& picture) {
  if (holder.width != 2 * picture.width || holder.height != 2 * picture.height) {
    Violated("a holder is not twice the picture's size");
  }
  for (int y = 0; y < holder.height; ++y) {
    for (int x = 0; x < holder.width; ++x) {
      if (holder.At(x, y) != picture.At(x / 2, y / 2)) Violated("doubling moved a pixel");
    }
  }
}

// A screen that shows where it was drawn on: every pixel differs from its neighbours and from
// every colour a picture can hold (those are below 0x01000000).
void MarkScreen(Surface& screen) {
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) screen.pixels[i] = 0x7F000000 | Pixel(i);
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

// Checks a stretch of the whole of `image` over the rectangle at (dx, dy).
void CheckStretch(const Surface& image, int dx, int dy, int width, int height,
                  const Surface& before, const Surface& after) {
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      Pixel expected = before.At(x, y);
      if (Inside(x, dx, width, after.width) && Inside(y, dy, height, after.height)) {
        // By nearest pixel.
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
  static Stage stage;
  const std::int16_t dx = Int16At(data), dy = Int16At(data + 2);
  const std::int16_t sx = Int16At(data + 4), sy = Int16At(data + 6);
  const std::int16_t width = Int16At(data + 8), height = Int16At(data + 10);
  const bool masked = data[12] & 1;
  const bool stretched = data[12] & 2;
  const std::span<const std::uint8_t> file(data + kParameterBytes, size - kParameterBytes);

  Surface picture;
  try {
    picture = kiv::handheld::DecodeBmp(file, "fuzz.bmp");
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
  if (std::int64_t(picture.width) * picture.height > kMaxDrawnPixels) return 0;

  kiv::fuzz::WriteFile(stage.folder.path() / "fuzz.bmp",
                       kiv::fuzz::AsText(file.data(), file.size()));
  kiv::handheld::Screen screen(stage.platform, stage.font);
  kiv::handheld::Pictures pictures(screen, stage.folder.path());
  MarkScreen(screen.BackBuffer());
  Surface before = screen.BackBuffer();
  pictures.DrawPicture("fuzz.bmp", masked ? "mask.bmp" : "", dx, dy, sx, sy, width, height);
  CheckDoubled(pictures.Picture1, picture);
  if (masked &&
      (pictures.Picture2.width != 2 * kMaskWidth || pictures.Picture2.height != 2 * kMaskHeight)) {
    Violated("the mask holder is not twice the mask's size");
  }
  CheckCopy(pictures.Picture1, masked ? &pictures.Picture2 : nullptr, Twice(sx), Twice(sy),
            Twice(width), Twice(height), Twice(dx), Twice(dy), before, screen.BackBuffer());

  if (stretched) {
    // A stretch visits its whole destination rectangle, so it is kept near the screen's size.
    const int stretch_width = 1 + (Twice(width) & 0x1FF);
    const int stretch_height = 1 + (Twice(height) & 0x1FF);
    before = screen.BackBuffer();
    const Surface& holder = pictures.Picture1;
    kiv::handheld::StretchBlock(holder, 0, 0, holder.width, holder.height, screen.BackBuffer(),
                                Twice(dx), Twice(dy), stretch_width, stretch_height);
    CheckStretch(holder, Twice(dx), Twice(dy), stretch_width, stretch_height, before,
                 screen.BackBuffer());
  }
  return 0;
}
