#include "platform/posix/sdl_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/messages.h"
#include "platform/window_zoom.h"

namespace kiv::platform {

namespace {

// 0x00RRGGBB, one 32-bit word per pixel.
constexpr Uint32 kFrameFormat = SDL_PIXELFORMAT_RGB888;
constexpr Pixel kBlankScreen = 0xFFFFFF;

// 0xAARRGGBB, one 32-bit word per pixel: the icon's clear parts keep their alpha of 0.
constexpr Uint32 kIconFormat = SDL_PIXELFORMAT_ARGB8888;

void SetIcon(SDL_Window* window, std::span<const IconPixel> icon, int icon_size) {
  if (icon_size <= 0 || icon.size() < std::size_t(icon_size) * std::size_t(icon_size)) return;
  std::vector<IconPixel> pixels(icon.begin(), icon.begin() + std::ptrdiff_t(icon_size * icon_size));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), icon_size, icon_size, 32, icon_size * int(sizeof(IconPixel)), kIconFormat);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);  // copies the pixels
  SDL_FreeSurface(surface);
}

}  // namespace

SdlWindow::SdlWindow(std::string_view title_utf8, std::span<const IconPixel> icon, int icon_size)
    : frame_(std::size_t(kWindowWidth) * kWindowHeight, kBlankScreen) {
  const std::string title(title_utf8);
  // Not resizable, and held to one size, so the desktop offers no maximise button either.
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kWindowWidth, kWindowHeight, SDL_WINDOW_HIDDEN));
  if (!window_) throw std::runtime_error(TrFormat("no display: {1}", SDL_GetError()));
  SDL_SetWindowMinimumSize(window_.get(), kWindowWidth, kWindowHeight);
  SDL_SetWindowMaximumSize(window_.get(), kWindowWidth, kWindowHeight);
  SetIcon(window_.get(), icon, icon_size);
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  Repaint();
}

void SdlWindow::SetTitle(std::string_view title_utf8) {
  SDL_SetWindowTitle(window_.get(), std::string(title_utf8).c_str());
}

void SdlWindow::Present(std::span<const Pixel> pixels) {
  std::copy_n(pixels.begin(), std::min(pixels.size(), frame_.size()), frame_.begin());
  Compose();
  Repaint();
}

void SdlWindow::PresentPanel(std::span<const Pixel> pixels) {
  const bool widen = panel_.empty();
  panel_.assign(std::size_t(kPanelWidth) * kWindowHeight, kBlankScreen);
  std::copy_n(pixels.begin(), std::min(pixels.size(), panel_.size()), panel_.begin());
  if (widen) {
    // The screen stays where the author is looking: the window grows to the right.
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    HoldSize();
    SDL_SetWindowPosition(window_.get(), x, y);
  }
  Compose();
  Repaint();
}

void SdlWindow::HidePanel() {
  if (panel_.empty()) return;
  panel_ = {};
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  HoldSize();
  SDL_SetWindowPosition(window_.get(), x, y);
  Compose();
  Repaint();
}

int SdlWindow::ShownWidth() const {
  return DrawingAreaWidth(!panel_.empty()) * zoom_;
}

void SdlWindow::HoldSize() {
  SDL_Window* window = window_.get();
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int new_width = ShownWidth();
  const int new_height = ShownHeight();
  // The size is held at exactly one value, so the user still cannot resize the window.
  if (new_width > width || new_height > height) {
    SDL_SetWindowMaximumSize(window, std::max(new_width, width), std::max(new_height, height));
    SDL_SetWindowMinimumSize(window, new_width, new_height);
    SDL_SetWindowMaximumSize(window, new_width, new_height);
  } else {
    SDL_SetWindowMinimumSize(window, new_width, new_height);
    SDL_SetWindowMaximumSize(window, new_width, new_height);
  }
  SDL_SetWindowSize(window, new_width, new_height);
}

void SdlWindow::Compose() {
  if (zoom_ > 1 || !panel_.empty()) {
    ComposeDrawingArea(frame_, panel_, zoom_, shown_);
  } else {
    shown_ = {};
  }
}

void SdlWindow::CycleZoom() {
  SDL_Window* window = window_.get();
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  zoom_ = NextZoom(zoom_);
  const int new_width = ShownWidth();
  const int new_height = ShownHeight();
  HoldSize();
  // Centred where it was, but kept on its screen where it fits there, frame included.
  int new_x = x + (width - new_width) / 2;
  int new_y = y + (height - new_height) / 2;
  SDL_Rect usable{};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
    top = left = bottom = right = 0;
  }
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    const auto keep_inside = [](int place, int size, int before, int after, int start, int length) {
      if (before + size + after > length) return place;  // does not fit: stays centred
      return std::clamp(place, start + before, start + length - size - after);
    };
    new_x = keep_inside(new_x, new_width, left, right, usable.x, usable.w);
    new_y = keep_inside(new_y, new_height, top, bottom, usable.y, usable.h);
  }
  SDL_SetWindowPosition(window, new_x, new_y);
  Compose();
  Repaint();
}

void SdlWindow::Repaint() {
  // A surface that has gone stale (the window changed under us) fails to update; the second
  // round fetches a new one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr || !CopyFrame(surface)) return;
    if (SDL_UpdateWindowSurface(window_.get()) == 0) return;
  }
}

bool SdlWindow::CopyFrame(SDL_Surface* surface) const {
  const int shown_width = ShownWidth();
  const int shown_height = ShownHeight();
  const std::vector<Pixel>& shown = shown_.empty() ? frame_ : shown_;
  // Should the desktop make the window larger after all, or not yet have made it as large as
  // the zoom asks, what the frame does not cover stays black.
  if (surface->w > shown_width || surface->h > shown_height) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int width = std::min(surface->w, shown_width);
  const int height = std::min(surface->h, shown_height);
  const int converted =
      SDL_ConvertPixels(width, height, kFrameFormat, shown.data(), shown_width * int(sizeof(Pixel)),
                        surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return converted == 0;
}

}  // namespace kiv::platform
