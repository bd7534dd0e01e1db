#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kiv::platform {

// The monitor's window: a drawing area of kWindowWidth x kWindowHeight, or a whole multiple of
// it at the author's zoom, that shows the last presented frame through SDL's software window
// surface, and paints it again whenever the desktop has lost it. The user cannot resize it;
// only the zoom does.
class SdlWindow {
 public:
  // Throws std::runtime_error when the window cannot be made.
  SdlWindow(std::string_view title_utf8, std::span<const IconPixel> icon, int icon_size);

  SDL_Window* Handle() const { return window_.get(); }
  std::uint32_t Id() const { return SDL_GetWindowID(window_.get()); }

  void Show();
  void SetTitle(std::string_view title_utf8);
  void Present(std::span<const Pixel> pixels);
  // Shows the kept frame again, on a fresh surface if the old one was lost.
  void Repaint();

  // The next zoom (1, 2, 3, back to 1): the window takes that multiple of its size, centred
  // where it was, and shows the frame with every pixel a square block.
  void CycleZoom();
  int Zoom() const { return zoom_; }

 private:
  struct WindowDestroy {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  bool CopyFrame(SDL_Surface* surface) const;

  std::unique_ptr<SDL_Window, WindowDestroy> window_;
  std::vector<Pixel> frame_;
  int zoom_ = 1;
  std::vector<Pixel> zoomed_;  // the frame as shown at a zoom above 1
};

}  // namespace kiv::platform
