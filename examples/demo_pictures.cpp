/*
 * Paints three small scenes in four greys and returns each as the bytes of a BMP file, paired with
 * its file name. Each scene function starts from a fresh white canvas and works from back to
 * front: a later shape covers an earlier one, so the order of the calls is part of the picture.
 * Nothing is written to disk here.
 */
#include "demo_pictures.h"

#include <algorithm>
#include <cstdint>

#include "tools/bmp_writer.h"

namespace kiv::demo {

namespace {

constexpr int kWidth = 128, kHeight = 88;
constexpr std::uint32_t kWhite = 0xFFFFFF, kLight = 0xAAAAAA, kDark = 0x555555, kBlack = 0x000000;

struct Canvas {
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kWhite);

  void Set(int x, int y, std::uint32_t colour) {
    // Shapes may hang over the edges: the left hill of the title reaches x = -12. Unchecked, x =
    // -1 would colour the last pixel of the row above.
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) pixels[y * kWidth + x] = colour;
  }
  void Box(int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) Set(x, y, colour);
    }
  }
  void Disc(int cx, int cy, int radius, std::uint32_t colour) {
    for (int y = cy - radius; y <= cy + radius; ++y) {
      for (int x = cx - radius; x <= cx + radius; ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) Set(x, y, colour);
      }
    }
  }
  // A triangle standing on its base: apex at (cx, top), base from cx - half to cx + half.
  void Peak(int cx, int top, int bottom, int half, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
      // Grows from 0 at the apex to `half` at the base, rounded down: 21 rows into a peak 42 high
      // with half 9 it is 4. The max avoids dividing by zero when top equals bottom.
      const int reach = (y - top) * half / std::max(1, bottom - top);
      for (int x = cx - reach; x <= cx + reach; ++x) Set(x, y, colour);
    }
  }
};

// Night over the hills, the moon and a small castle: the title and the crossroads.
Canvas Title() {
  Canvas canvas;
  canvas.Box(0, 0, kWidth, 56, kDark);
  for (int i = 0; i < 30; ++i) {  // stars, scattered
    // A fixed formula, so every run gives the same sky; i = 2 lands on (6, 30).
    canvas.Set((i * 53 + i * i * 7) % kWidth, (i * 29 + i * i * 11) % 36, kWhite);
  }
  canvas.Disc(100, 14, 8, kWhite);
  // Painted in the sky's colour, it leaves only the moon's lower left edge lit.
  canvas.Disc(104, 11, 7, kDark);  // a crescent
  canvas.Peak(30, 22, 60, 42, kLight);
  canvas.Peak(84, 30, 60, 40, kLight);
  canvas.Box(0, 56, kWidth, 32, kBlack);
  canvas.Box(54, 34, 20, 22, kBlack);  // the castle
  for (int x = 54; x < 74; x += 4) canvas.Box(x, 31, 2, 3, kBlack);
  canvas.Box(62, 46, 4, 10, kLight);  // its gate
  return canvas;
}

Canvas Forest() {
  Canvas canvas;
  canvas.Box(0, 0, kWidth, kHeight, kLight);
  canvas.Box(0, 60, kWidth, 28, kDark);
  for (int i = 0; i < 9; ++i) {
    const int x = 8 + i * 14;
    const int top = 6 + (i * 7) % 12;
    canvas.Box(x - 1, 44, 3, 20, kBlack);  // trunk
    // Crowns stand 14 apart but spread 9 to each side, so neighbours overlap; alternating shades
    // keep them distinct.
    canvas.Peak(x, top, 48, 9, i % 2 ? kBlack : kDark);
  }
  canvas.Disc(70, 72, 3, kWhite);  // the key's bow
  canvas.Box(73, 71, 8, 2, kWhite);
  canvas.Box(79, 73, 2, 2, kWhite);
  return canvas;
}

Canvas Lake() {
  Canvas canvas;
  canvas.Box(0, 0, kWidth, 40, kWhite);
  canvas.Peak(64, 14, 40, 70, kLight);
  canvas.Box(0, 40, kWidth, 48, kDark);
  for (int row = 0; row < 8; ++row) {  // ripples on the water
    const int y = 44 + row * 5;
    // Each row starts 9 further on, modulo 16 (0, 9, 2, 11), so the ripples don't line up in
    // columns.
    for (int x = (row * 9) % 16; x < kWidth; x += 16) canvas.Box(x, y, 6, 1, kLight);
  }
  canvas.Box(100, 28, 10, 12, kBlack);  // the old door on the far shore
  canvas.Box(107, 34, 2, 2, kLight);
  return canvas;
}

std::string Encode(const Canvas& canvas, const tools::BmpOptions& options) {
  return tools::EncodeBmp(kWidth, kHeight, canvas.pixels, options);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DemoPictures() {
  // Holds every colour the scenes draw with.
  const std::vector<std::uint32_t> greys = {kWhite, kLight, kDark, kBlack};
  return {
      {"title.bmp", Encode(Title(), {.bits_per_pixel = 8,
                                     .compression = tools::BmpCompression::kRle8,
                                     .palette = greys})},
      {"forest.bmp", Encode(Forest(), {.bits_per_pixel = 4,
                                       .compression = tools::BmpCompression::kRle4,
                                       .palette = greys})},
      {"lake.bmp", Encode(Lake(), tools::BmpOptions{})},  // 24 bits per pixel
  };
}

}  // namespace kiv::demo
