#include "handheld/pictures.h"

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

// Enlarges the picture in a holder to exactly twice its size, in place: first the holder
// grows, then its top-left quarter is stretched over the whole of it, so every picture pixel
// becomes a 2 x 2 block.
void Double(Surface& holder) {
  holder.Resize(holder.width * 2, holder.height);
  holder.Resize(holder.width, holder.height * 2);
  const int width = holder.width, height = holder.height;
  StretchBlock(holder, 0, 0, width / 2, height / 2, holder, 0, 0, width, height);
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
