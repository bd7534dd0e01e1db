#pragma once

// Drawing surfaces in window pixels and the raster copies between them. Every copy clips at
// both surfaces, so a rectangle that reaches past either one copies only the part inside both.

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace kiv::handheld {

using platform::Pixel;

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row by row

  Surface() = default;
  Surface(int w, int h, Pixel fill = 0)
      : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Pixel At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + x]; }
  Pixel& At(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + x]; }

  // Fills the window-pixel rectangle from (left, top) to (right, bottom), both inclusive,
  // clipped to the surface.
  void Fill(int left, int top, int right, int bottom, Pixel colour);
};

// Copies width x height pixels from (sx, sy) of `source` to (dx, dy) of `destination`.
void CopyBlock(const Surface& source, int sx, int sy, int width, int height, Surface& destination,
               int dx, int dy);

// Scales the source rectangle onto the destination rectangle by nearest pixel. Source and
// destination may be the same surface: the source rectangle is read whole before writing.
void StretchBlock(const Surface& source, int sx, int sy, int source_width, int source_height,
                  Surface& destination, int dx, int dy, int destination_width,
                  int destination_height);

// The masked copy: destination OR mask, then AND image, per pixel and colour bit, over the
// same rectangles of the image and the mask.
void MaskedCopyBlock(const Surface& image, const Surface& mask, int sx, int sy, int width,
                     int height, Surface& destination, int dx, int dy);

}  // namespace kiv::handheld
