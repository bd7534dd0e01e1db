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

// A frame of kWindowWidth x kWindowHeight pixels as a window at `zoom` shows it: each pixel a
// zoom x zoom block, nearest neighbour, no smoothing. Written into `zoomed`, whose buffer a
// window that zooms every frame keeps from one frame to the next.
inline void ZoomFrame(std::span<const Pixel> frame, int zoom, std::vector<Pixel>& zoomed) {
  zoom = std::clamp(zoom, 1, kLargestZoom);
  const int width = kWindowWidth * zoom;
  zoomed.assign(std::size_t(width) * std::size_t(kWindowHeight * zoom), 0);
  if (frame.size() < std::size_t(kWindowWidth) * kWindowHeight) return;  // black
  for (int y = 0; y < kWindowHeight * zoom; ++y) {
    const Pixel* from = frame.data() + std::size_t(y / zoom) * kWindowWidth;
    Pixel* to = zoomed.data() + std::size_t(y) * std::size_t(width);
    for (int x = 0; x < kWindowWidth; ++x) std::fill_n(to + x * zoom, zoom, from[x]);
  }
}

inline std::vector<Pixel> ZoomedFrame(std::span<const Pixel> frame, int zoom) {
  std::vector<Pixel> zoomed;
  ZoomFrame(frame, zoom, zoomed);
  return zoomed;
}

}  // namespace kiv::platform
