/*
 * Fills, resizes and copies pixels between surfaces stored row by row. CopyBlock and
 * MaskedCopyBlock clip each axis with ClipAxis before touching a pixel, then loop over the steps
 * that remain. StretchBlock tests every coordinate as it goes, since its two rectangles may differ
 * in size. Where source and destination are one surface, the copies read from a snapshot, so no
 * source pixel is read after being overwritten.
 */
#include "handheld/raster.h"

#include <algorithm>

namespace kiv::handheld {

void Surface::Fill(int left, int top, int right, int bottom, Pixel colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  // The bounds are inclusive, hence the minus one: on a surface 10 wide, -3 to 20 becomes 0 to 9,
  // ten pixels.
  right = std::min(right, width - 1);
  bottom = std::min(bottom, height - 1);
  for (int y = top; y <= bottom; ++y) {
    std::fill_n(&At(left, y), std::max(0, right - left + 1), colour);
  }
}

void Surface::Resize(int new_width, int new_height, Pixel fill) {
  new_width = std::max(new_width, 0);
  new_height = std::max(new_height, 0);
  // Built apart because a new width moves each row's start: pixel (0, 1) is at index 4 when the
  // width is 4, at 6 when it is 6.
  Surface resized(new_width, new_height, fill);
  const int kept_width = std::min(width, new_width);
  for (int y = 0; y < std::min(height, new_height); ++y) {
    std::copy_n(&At(0, y), kept_width, &resized.At(0, y));
  }
  *this = std::move(resized);
}

namespace {

// The part of a copy that lies inside both surfaces: `count` steps from `first` on, along one
// axis. Computed in 64 bits, so no sum of coordinates and sizes can overflow.
struct Span {
  int first = 0;
  int count = 0;
};

// Steps count from the unclipped start, so one offset serves both surfaces. Source start -2 of
// size 10, destination start 5 of size 12 and length 10 give low 2 and high 7: five steps, source
// 0 to 4 onto destination 7 to 11.
Span ClipAxis(int source_start, int source_size, int destination_start, int destination_size,
              int length) {
  const std::int64_t low =
      std::max<std::int64_t>({0, -std::int64_t(source_start), -std::int64_t(destination_start)});
  const std::int64_t high =
      std::min<std::int64_t>({std::int64_t(length), std::int64_t(source_size) - source_start,
                              std::int64_t(destination_size) - destination_start});
  if (high <= low) return {};
  return {int(low), int(high - low)};
}

// Calls visit(source x, source y, destination x, destination y) for every pixel of the copy
// that lies inside both surfaces.
template <typename Visit>
void ForEachCopiedPixel(const Surface& source, int sx, int sy, int width, int height,
                        const Surface& destination, int dx, int dy, Visit visit) {
  const Span columns = ClipAxis(sx, source.width, dx, destination.width, width);
  const Span rows = ClipAxis(sy, source.height, dy, destination.height, height);
  for (int row = rows.first; row < rows.first + rows.count; ++row) {
    for (int column = columns.first; column < columns.first + columns.count; ++column) {
      visit(sx + column, sy + row, dx + column, dy + row);
    }
  }
}

}  // namespace

void CopyBlock(const Surface& source, int sx, int sy, int width, int height, Surface& destination,
               int dx, int dy) {
  if (&source == &destination) {
    // Overlapping rectangles would otherwise read rows already written. The copy is a different
    // object, so the call recurses only once.
    const Surface copy = source;
    CopyBlock(copy, sx, sy, width, height, destination, dx, dy);
    return;
  }
  const Span columns = ClipAxis(sx, source.width, dx, destination.width, width);
  const Span rows = ClipAxis(sy, source.height, dy, destination.height, height);
  // With no columns, as for an empty source, there may be no pixel whose address could be taken
  // below.
  if (columns.count == 0) return;
  for (int row = rows.first; row < rows.first + rows.count; ++row) {
    const std::size_t from = std::size_t(sy + row) * std::size_t(source.width) + sx + columns.first;
    std::copy_n(source.pixels.begin() + std::ptrdiff_t(from), columns.count,
                &destination.At(dx + columns.first, dy + row));
  }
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
    const std::int64_t to_y = std::int64_t(dy) + row;
    if (to_y < 0 || to_y >= destination.height) continue;
    // Multiplied before dividing, in 64 bits, to keep the fraction: doubling maps rows 0, 1, 2, 3
    // to 0, 0, 1, 1, and shrinking 4 rows to 3 takes 0, 1, 2.
    const std::int64_t from_y = sy + std::int64_t(row) * source_height / destination_height;
    if (from_y < 0 || from_y >= copy.height) continue;
    for (int column = 0; column < destination_width; ++column) {
      const std::int64_t to_x = std::int64_t(dx) + column;
      const std::int64_t from_x = sx + std::int64_t(column) * source_width / destination_width;
      if (to_x < 0 || to_x >= destination.width || from_x < 0 || from_x >= copy.width) continue;
      destination.At(int(to_x), int(to_y)) = copy.At(int(from_x), int(from_y));
    }
  }
}

void MaskedCopyBlock(const Surface& image, const Surface& mask, int sx, int sy, int width,
                     int height, Surface& destination, int dx, int dy) {
  if (&image == &destination || &mask == &destination) {
    const Surface copy = destination;
    // Only the arguments that are the destination are swapped for the snapshot; the other is
    // passed through uncopied.
    MaskedCopyBlock(&image == &destination ? copy : image, &mask == &destination ? copy : mask, sx,
                    sy, width, height, destination, dx, dy);
    return;
  }
  ForEachCopiedPixel(image, sx, sy, width, height, destination, dx, dy,
                     [&](int x, int y, int to_x, int to_y) {
                       // The clipping covers the image and the destination but not the mask, so
                       // its bounds are tested here.
                       const Pixel mask_pixel = mask.Contains(x, y) ? mask.At(x, y) : 0;
                       Pixel& pixel = destination.At(to_x, to_y);
                       // A white mask pixel turns the destination white, so the AND leaves the
                       // image's colour; with a black one, a white image pixel keeps the
                       // destination and a black one gives black.
                       pixel = (pixel | mask_pixel) & image.At(x, y);
                     });
}

}  // namespace kiv::handheld
