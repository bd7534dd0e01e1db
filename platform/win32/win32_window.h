#pragma once

#include <windows.h>

#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_keys.h"

namespace kiv::platform {

// The monitor's window: a drawing area of kWindowWidth x kWindowHeight that the user cannot
// resize, showing the last presented frame and painting it again whenever the desktop has lost
// it. F2 zooms what it shows to twice and three times the size and back (the back buffer stays
// as it is); the author's panel, while it is shown, widens the drawing area to its right; the
// pad keys go to its Win32Keys.
class Win32Window {
 public:
  // What the window has been told since the last TakeNews.
  struct News {
    PumpResult pump;           // a close request and the author's keys
    bool key_changed = false;  // a pad key went down or up
  };

  // Throws std::runtime_error when the window cannot be made. The window starts hidden.
  Win32Window(std::string_view title_utf8, std::span<const IconPixel> icon, int icon_size);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Handle() const { return window_; }
  Win32Keys& Keys() { return keys_; }

  // Shows the window centred on the work area of its screen, in front, with the kept frame.
  void Show();
  void Present(std::span<const Pixel> pixels);
  void SetTitle(std::string_view title_utf8);
  // The author's panel beside the frame: shown, the window widens by it, keeping its left edge
  // and top; hidden, it narrows back the same way.
  void PresentPanel(std::span<const Pixel> pixels);
  void HidePanel();
  bool PanelShown() const { return !panel_.empty(); }
  News TakeNews();
  // 1, 2 or 3: how many window pixels across one pixel of the back buffer takes.
  int Zoom() const { return zoom_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Serve(UINT message, WPARAM wparam, LPARAM lparam);
  void Draw(HDC device) const;
  void CycleZoom();
  // The outer size of the window whose drawing area is `zoom` times the back buffer, with the
  // panel while it is shown.
  SIZE OuterSize(int zoom) const;
  // Gives the window the outer size of its zoom and panel, its top left corner staying put.
  void ResizeInPlace();

  HWND window_ = nullptr;
  HICON icon_ = nullptr;
  Win32Keys keys_;
  News news_;
  int zoom_ = 1;
  std::vector<Pixel> frame_;
  std::vector<Pixel> panel_;  // empty while the panel is hidden
};

}  // namespace kiv::platform
