#pragma once

// The window's zoom: on a high-density desktop the 256 x 176 drawing area is a stamp, so the
// author's zoom key shows it at a whole multiple of its size, every back-buffer pixel a square
// block of window pixels. The back buffer itself never changes size: the zoom is only how the
// window shows it.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace kiv::platform {

inline constexpr int kLargestZoom = 3;

// The zoom after one more press of the key: 1, 2, 3 and back to 1.
constexpr int NextZoom(int zoom) {
  return zoom >= kLargestZoom || zoom < 1 ? 1 : zoom + 1;
}

// The width of the drawing area, in pixels of the back buffer: the screen, and the author's
// panel to its right while it is shown.
constexpr int DrawingAreaWidth(bool with_panel) {
  return kWindowWidth + (with_panel ? kPanelWidth : 0);
}

// The drawing area as a window at `zoom` shows it: the frame (kWindowWidth x kWindowHeight
// pixels) at the left and, unless `panel` is empty, the panel (kPanelWidth x kWindowHeight)
// to its right, each pixel a zoom x zoom block, nearest neighbour, no smoothing. Written into
// `shown`, whose buffer a window that zooms every frame keeps from one frame to the next. A
// frame or panel too small for its place shows black.
inline void ComposeDrawingArea(std::span<const Pixel> frame, std::span<const Pixel> panel, int zoom,
                               std::vector<Pixel>& shown) {
  zoom = std::clamp(zoom, 1, kLargestZoom);
  const int width = DrawingAreaWidth(!panel.empty()) * zoom;
  shown.assign(std::size_t(width) * std::size_t(kWindowHeight * zoom), 0);
  const auto place = [&](std::span<const Pixel> part, int part_width, int left) {
    if (part.size() < std::size_t(part_width) * kWindowHeight) return;  // black
    for (int y = 0; y < kWindowHeight * zoom; ++y) {
      const Pixel* from = part.data() + std::size_t(y / zoom) * std::size_t(part_width);
      Pixel* to = shown.data() + std::size_t(y) * std::size_t(width) + std::size_t(left * zoom);
      for (int x = 0; x < part_width; ++x) std::fill_n(to + x * zoom, zoom, from[x]);
    }
  };
  place(frame, kWindowWidth, 0);
  if (!panel.empty()) place(panel, kPanelWidth, kWindowWidth);
}

// The frame alone as a window at `zoom` shows it.
inline void ZoomFrame(std::span<const Pixel> frame, int zoom, std::vector<Pixel>& zoomed) {
  ComposeDrawingArea(frame, {}, zoom, zoomed);
}

inline std::vector<Pixel> ZoomedFrame(std::span<const Pixel> frame, int zoom) {
  std::vector<Pixel> zoomed;
  ZoomFrame(frame, zoom, zoomed);
  return zoomed;
}

}  // namespace kiv::platform
