#pragma once

// Drawing surfaces in window pixels and the raster copies between them.
//
// Every copy clips at both surfaces: a rectangle that reaches past the source or the
// destination copies only the part inside both, and destination pixels whose source pixel
// lies beyond the source are left as they were. So a rectangle that reaches past a loaded
// picture, or a copy from a holder that holds nothing, leaves the screen unchanged there
// instead of painting some made-up colour over the scene. A width or height of zero or less
// copies nothing.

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

  // Sets the size, keeping the pixels that stay inside at their place from the top-left
  // corner; new pixels take `fill`.
  void Resize(int new_width, int new_height, Pixel fill = 0xFFFFFF);
};

// Copies width x height pixels from (sx, sy) of `source` to (dx, dy) of `destination`.
void CopyBlock(const Surface& source, int sx, int sy, int width, int height, Surface& destination,
               int dx, int dy);

// Scales the source rectangle onto the destination rectangle by nearest pixel, so doubling
// turns every pixel into an exact 2 x 2 block. Source and destination may be the same surface:
// the source is read whole before writing.
void StretchBlock(const Surface& source, int sx, int sy, int source_width, int source_height,
                  Surface& destination, int dx, int dy, int destination_width,
                  int destination_height);

// The masked copy: destination OR mask, then AND image, per pixel and colour bit, over the
// same rectangles of the image and the mask. Where the mask surface has no pixel (a mask
// smaller than its image, or a mask holder that holds nothing yet) the mask counts as black:
// the OR adds nothing and the image alone is ANDed in, so the image's white, which is what a
// masked image holds wherever it is meant to be transparent, stays transparent and the rest
// of it still shows, instead of a missing mask painting the picture as an opaque block. Where
// the image has no pixel the destination is left as it is, as for the other copies.
void MaskedCopyBlock(const Surface& image, const Surface& mask, int sx, int sy, int width,
                     int height, Surface& destination, int dx, int dy);

}  // namespace kiv::handheld
