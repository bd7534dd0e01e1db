/*
 * Works on pictures stored as rows of interleaved bytes with no padding between rows. Zoomed,
 * AsRgb and HalfSize return a new picture and leave their input alone. ContactSheet goes over the
 * paths three times: for the largest cell, for the size of the sheet, and to copy the pixels in,
 * with grey pictures passed through AsRgb when the sheet has colour.
 */
#include "author/replay_pictures.h"

#include <algorithm>
#include <cstdint>

namespace kiv::author {

namespace {

constexpr int kGap = 4;
constexpr int kPathGap = 16;
constexpr std::uint8_t kGround = 48;

}  // namespace

RasterImage Zoomed(const RasterImage& image, int factor) {
  if (factor <= 1) return image;
  RasterImage zoomed{image.width * factor, image.height * factor, image.channels, {}};
  zoomed.bytes.resize(std::size_t(zoomed.width) * zoomed.height * image.channels);
  const std::size_t pixel = std::size_t(image.channels);
  for (int y = 0; y < zoomed.height; ++y) {
    // Integer division repeats the source: with a factor of 3, target rows 0 to 2 read row 0 and
    // rows 3 to 5 read row 1.
    const std::uint8_t* from = &image.bytes[std::size_t(y / factor) * image.width * pixel];
    std::uint8_t* to = &zoomed.bytes[std::size_t(y) * zoomed.width * pixel];
    for (int x = 0; x < zoomed.width; ++x) {
      std::copy_n(from + std::size_t(x / factor) * pixel, pixel, to + std::size_t(x) * pixel);
    }
  }
  return zoomed;
}

RasterImage AsRgb(const RasterImage& image) {
  if (image.channels == 3) return image;
  RasterImage rgb{image.width, image.height, 3, {}};
  rgb.bytes.reserve(image.bytes.size() * 3);
  for (const std::uint8_t grey : image.bytes) rgb.bytes.insert(rgb.bytes.end(), 3, grey);
  return rgb;
}

RasterImage HalfSize(const RasterImage& image) {
  // An odd last column or row is dropped, which keeps 2 * x + 1 and 2 * y + 1 inside the source.
  RasterImage half{image.width / 2, image.height / 2, image.channels, {}};
  const std::size_t pixel = std::size_t(image.channels);
  half.bytes.resize(std::size_t(half.width) * half.height * pixel);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (std::size_t c = 0; c < pixel; ++c) {
        const auto at = [&](int dx, int dy) {
          return int(
              image.bytes[(std::size_t(2 * y + dy) * image.width + (2 * x + dx)) * pixel + c]);
        };
        // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43 and give 11, where plain
        // division gives 10.
        half.bytes[(std::size_t(y) * half.width + x) * pixel + c] =
            std::uint8_t((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
      }
    }
  }
  return half;
}

RasterImage ContactSheet(const std::vector<std::vector<RasterImage>>& paths, int columns) {
  columns = std::max(columns, 1);
  int cell_width = 1, cell_height = 1, channels = 1, widest = 0, height = kPathGap;
  for (const auto& path : paths) {
    for (const RasterImage& picture : path) {
      cell_width = std::max(cell_width, picture.width);
      cell_height = std::max(cell_height, picture.height);
      channels = std::max(channels, picture.channels);
    }
  }
  for (const auto& path : paths) {
    const int count = int(path.size());
    // Rounds up, so 7 pictures in 3 columns take 3 rows; an empty path still keeps one blank row.
    const int rows = std::max(1, (count + columns - 1) / columns);
    widest = std::max(widest, std::min(std::max(count, 1), columns));
    height += rows * (cell_height + kGap) - kGap + kPathGap;
  }
  RasterImage sheet{
      kPathGap + widest * (cell_width + kGap) - kGap + kPathGap, height, channels, {}};
  sheet.bytes.assign(std::size_t(sheet.width) * sheet.height * channels, kGround);
  int top = kPathGap;
  for (const auto& path : paths) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      // The rows below are copied as raw bytes, so the picture must already have the sheet's
      // channel count.
      const RasterImage picture = channels == 3 ? AsRgb(path[i]) : path[i];
      const int left = kPathGap + int(i % columns) * (cell_width + kGap);
      const int y0 = top + int(i / columns) * (cell_height + kGap);
      for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.bytes[std::size_t(y) * picture.width * channels],
                    std::size_t(picture.width) * channels,
                    &sheet.bytes[(std::size_t(y0 + y) * sheet.width + left) * channels]);
      }
    }
    // Must match the row count used for the height, or later paths would be drawn past the end of
    // the sheet.
    const int rows = std::max(1, (int(path.size()) + columns - 1) / columns);
    top += rows * (cell_height + kGap) - kGap + kPathGap;
  }
  return sheet;
}

}  // namespace kiv::author
