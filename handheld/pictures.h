#pragma once

// Pictures on the imitated screen: BMP files from the program's folder, drawn in logical
// pixels (each picture pixel a 2 x 2 block), opaque or through a mask. The last image and mask
// stay loaded, already doubled, in the two holders; a picture loads only when its name changes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "handheld/raster.h"

namespace kiv::handheld {

class Screen;

class Pictures {
 public:
  Pictures(Screen& screen, std::filesystem::path folder)
      : screen_(screen), folder_(std::move(folder)) {}

  // Draws the w x h rectangle at (sx, sy) of the picture `image` (a Shift-JIS file name as the
  // script gives it, extension included) to (dx, dy) on the screen, through `mask` unless it is
  // empty. Throws when a file is missing or no readable picture.
  void DrawPicture(std::string_view image, std::string_view mask, std::int16_t dx, std::int16_t dy,
                   std::int16_t sx, std::int16_t sy, std::int16_t w, std::int16_t h);

  std::string LastPictureName;  // Shift-JIS, as the caller gave it
  Surface Picture1;             // the image, doubled
  Surface Picture2;             // the mask, doubled

 private:
  Screen& screen_;
  std::filesystem::path folder_;
};

}  // namespace kiv::handheld
