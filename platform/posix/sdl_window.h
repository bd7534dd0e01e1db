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
// surface, and paints it again whenever the desktop has lost it. The author's panel, while it
// is shown, widens the drawing area to its right. The user cannot resize it; only the zoom and
// the panel do.
class SdlWindow {
 public:
  // Throws std::runtime_error when the window cannot be made.
  SdlWindow(std::string_view title_utf8, std::span<const IconPixel> icon, int icon_size);

  SDL_Window* Handle() const { return window_.get(); }
  std::uint32_t Id() const { return SDL_GetWindowID(window_.get()); }

  void Show();
  void SetTitle(std::string_view title_utf8);
  void Present(std::span<const Pixel> pixels);
  // The author's panel beside the frame: shown, the window widens by it, keeping its left edge
  // and top; hidden, it narrows back the same way.
  void PresentPanel(std::span<const Pixel> pixels);
  void HidePanel();
  bool PanelShown() const { return !panel_.empty(); }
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
  // The drawing area's size at the zoom, with the panel while it is shown.
  int ShownWidth() const;
  int ShownHeight() const { return kWindowHeight * zoom_; }
  // Holds the window at its size for the zoom and the panel; the bounds move in the order that
  // never has the minimum above the maximum.
  void HoldSize();
  // Makes `shown_` what the drawing area shows, where that is not the frame as it is.
  void Compose();

  std::unique_ptr<SDL_Window, WindowDestroy> window_;
  std::vector<Pixel> frame_;
  std::vector<Pixel> panel_;  // empty while the panel is hidden
  int zoom_ = 1;
  // The drawing area at a zoom above 1 or with the panel; at zoom 1 without it, the frame.
  std::vector<Pixel> shown_;
};

}  // namespace kiv::platform
