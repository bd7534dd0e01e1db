#include "handheld/raster.h"

#include <algorithm>

namespace kiv::handheld {

void Surface::Fill(int left, int top, int right, int bottom, Pixel colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  for (int y = top; y <= bottom; ++y) {
    std::fill_n(&At(left, y), std::max(0, right - left + 1), colour);
  }
}

namespace {

// Walks the pixels of a copy that lie inside both surfaces, source first.
template <typename Visit>
void ForEachCopiedPixel(const Surface& source, int sx, int sy, int width, int height,
                        const Surface& destination, int dx, int dy, Visit visit) {
  for (int row = 0; row < height; ++row) {
    const int source_y = sy + row;
    const int destination_y = dy + row;
    if (source_y < 0 || source_y >= source.height) continue;
    if (destination_y < 0 || destination_y >= destination.height) continue;
    for (int column = 0; column < width; ++column) {
      const int source_x = sx + column;
      const int destination_x = dx + column;
      if (source.Contains(source_x, source_y) &&
          destination.Contains(destination_x, destination_y)) {
        visit(source_x, source_y, destination_x, destination_y);
      }
    }
  }
}

}  // namespace

void CopyBlock(const Surface& source, int sx, int sy, int width, int height, Surface& destination,
               int dx, int dy) {
  if (&source == &destination) {
    const Surface copy = source;
    CopyBlock(copy, sx, sy, width, height, destination, dx, dy);
    return;
  }
  ForEachCopiedPixel(
      source, sx, sy, width, height, destination, dx, dy,
      [&](int x, int y, int to_x, int to_y) { destination.At(to_x, to_y) = source.At(x, y); });
}

void StretchBlock(const Surface& source, int sx, int sy, int source_width, int source_height,
                  Surface& destination, int dx, int dy, int destination_width,
                  int destination_height) {
  if (source_width <= 0 || source_height <= 0 || destination_width <= 0 ||
      destination_height <= 0) {
    return;
  }
  const Surface copy = source;  // the source may be the destination itself
  for (int row = 0; row < destination_height; ++row) {
    const int to_y = dy + row;
    if (to_y < 0 || to_y >= destination.height) continue;
    const int from_y = sy + int(std::int64_t(row) * source_height / destination_height);
    for (int column = 0; column < destination_width; ++column) {
      const int to_x = dx + column;
      const int from_x = sx + int(std::int64_t(column) * source_width / destination_width);
      if (to_x < 0 || to_x >= destination.width || !copy.Contains(from_x, from_y)) continue;
      destination.At(to_x, to_y) = copy.At(from_x, from_y);
    }
  }
}

void MaskedCopyBlock(const Surface& image, const Surface& mask, int sx, int sy, int width,
                     int height, Surface& destination, int dx, int dy) {
  ForEachCopiedPixel(
      mask, sx, sy, width, height, destination, dx, dy,
      [&](int x, int y, int to_x, int to_y) { destination.At(to_x, to_y) |= mask.At(x, y); });
  ForEachCopiedPixel(
      image, sx, sy, width, height, destination, dx, dy,
      [&](int x, int y, int to_x, int to_y) { destination.At(to_x, to_y) &= image.At(x, y); });
}

}  // namespace kiv::handheld
