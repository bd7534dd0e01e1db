#include "handheld/pictures.h"

#include <algorithm>

#include "common/file_name_map.h"
#include "common/shift_jis.h"
#include "handheld/bmp_loader.h"
#include "handheld/screen.h"

namespace kiv::handheld {

namespace {

// Picture coordinates become window pixels in 16 bits, wrapping as 16-bit arithmetic does:
// 32767 doubles to -2.
int Twice(std::int16_t value) {
  return std::int16_t(2 * value);
}

// Enlarges the picture in a holder to exactly twice its size: every picture pixel becomes a
// 2 x 2 block. Each row is doubled across once and then copied whole as the row below it.
void Double(Surface& holder) {
  const std::size_t width = std::size_t(holder.width);
  Surface doubled(holder.width * 2, holder.height * 2);
  for (std::size_t y = 0; y < std::size_t(holder.height); ++y) {
    const Pixel* from = holder.pixels.data() + y * width;
    Pixel* top = doubled.pixels.data() + 2 * y * 2 * width;
    for (std::size_t x = 0; x < width; ++x) top[2 * x] = top[2 * x + 1] = from[x];
    std::copy_n(top, 2 * width, top + 2 * width);
  }
  holder = std::move(doubled);
}

}  // namespace

void Pictures::DrawPicture(std::string_view image, std::string_view mask, std::int16_t dx,
                           std::int16_t dy, std::int16_t sx, std::int16_t sy, std::int16_t w,
                           std::int16_t h) {
  if (image != LastPictureName) {
    // The name is kept before the load, so a picture that fails to load is still the one
    // the holders are taken to hold.
    LastPictureName = std::string(image);
    Picture1 = LoadBmp(MapScriptFileName(folder_, image), sjis::ToUtf8(image));
    if (!mask.empty()) Picture2 = LoadBmp(MapScriptFileName(folder_, mask), sjis::ToUtf8(mask));
    Double(Picture1);
    if (!mask.empty()) Double(Picture2);
  }
  // Whether the copy is masked follows this call alone: a call that names a mask draws
  // through whatever the mask holder holds now, even when the image was loaded without one.
  Surface& screen = screen_.BackBuffer();
  if (!mask.empty()) {
    MaskedCopyBlock(Picture1, Picture2, Twice(sx), Twice(sy), Twice(w), Twice(h), screen, Twice(dx),
                    Twice(dy));
  } else {
    CopyBlock(Picture1, Twice(sx), Twice(sy), Twice(w), Twice(h), screen, Twice(dx), Twice(dy));
  }
  screen_.MarkChanged();
}

}  // namespace kiv::handheld
