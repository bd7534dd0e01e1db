#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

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
  if (!window_) throw std::runtime_error(std::string("no display: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), kWindowWidth, kWindowHeight);
  SDL_SetWindowMaximumSize(window_.get(), kWindowWidth, kWindowHeight);
  SetIcon(window_.get(), icon, icon_size);
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_.get());
  SDL_RaiseWindow(window_.get());
  Repaint();
}

void SdlWindow::Present(std::span<const Pixel> pixels) {
  std::copy_n(pixels.begin(), std::min(pixels.size(), frame_.size()), frame_.begin());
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
  // Should the desktop make the window larger after all, the rest of it stays black.
  if (surface->w > kWindowWidth || surface->h > kWindowHeight) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const int width = std::min(surface->w, kWindowWidth);
  const int height = std::min(surface->h, kWindowHeight);
  const int converted = SDL_ConvertPixels(width, height, kFrameFormat, frame_.data(),
                                          kWindowWidth * int(sizeof(Pixel)),
                                          surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return converted == 0;
}

}  // namespace kiv::platform
