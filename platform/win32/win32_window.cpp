#include "platform/win32/win32_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/messages.h"
#include "platform/win32/wide_text.h"

namespace kiv::platform {

namespace {

constexpr wchar_t kClassName[] = L"KivMonitorWindow";
constexpr Pixel kBlankScreen = 0xFFFFFF;
constexpr int kLargestZoom = 3;

// A fixed single border with a caption, a system menu and a minimise button: no sizing frame
// and no maximise button, so the drawing area keeps the size the program gives it.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kExtendedStyle = 0;

// Bit 30 of a key message's flags: the key was already down, so the message is a repeat.
constexpr LPARAM kRepeat = LPARAM(1) << 30;

HINSTANCE ThisProgram() {
  return GetModuleHandleW(nullptr);
}

// The class is registered by the first window and stays for the rest of the run; a second
// window (a test's) finds it already there.
void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  // No CS_HREDRAW or CS_VREDRAW: the window paints its whole area from the frame on every
  // WM_PAINT anyway.
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = ThisProgram();
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = kClassName;
  // No background brush: WM_ERASEBKGND paints nothing, WM_PAINT covers every pixel, so the
  // window never flashes white between the two.
  if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error(
        TrFormat("cannot register the window class (error {1})", GetLastError()));
  }
}

// An icon from 0xAARRGGBB pixels: a 32-bit colour bitmap carries the clear parts in its alpha,
// and the mask beside it is blank.
HICON MakeIcon(std::span<const IconPixel> icon, int icon_size) {
  if (icon_size <= 0 || icon.size() < std::size_t(icon_size) * std::size_t(icon_size)) {
    return nullptr;
  }
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = icon_size;
  header.bV5Height = -icon_size;  // rows from the top, as the pixels come
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&header),
                                    DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (colour == nullptr) return nullptr;
  std::copy_n(icon.begin(), std::size_t(icon_size) * std::size_t(icon_size),
              static_cast<IconPixel*>(bits));
  const std::vector<std::uint8_t> blank(std::size_t((icon_size + 15) / 16 * 2) * icon_size, 0);
  HBITMAP mask = CreateBitmap(icon_size, icon_size, 1, 1, blank.data());
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON made = mask != nullptr ? CreateIconIndirect(&info) : nullptr;  // copies both bitmaps
  if (mask != nullptr) DeleteObject(mask);
  DeleteObject(colour);
  return made;
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return monitor.rcWork;
  }
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return screen;
}

// Where a window of `size` goes to have its centre at (`centre_x`, `centre_y`), moved as
// little as needed to keep its caption on the work area.
POINT PlaceAround(int centre_x, int centre_y, SIZE size, const RECT& work) {
  POINT corner{centre_x - size.cx / 2, centre_y - size.cy / 2};
  corner.x = std::max(std::min(corner.x, LONG(work.right - size.cx)), work.left);
  corner.y = std::max(std::min(corner.y, LONG(work.bottom - size.cy)), work.top);
  return corner;
}

}  // namespace

Win32Window::Win32Window(std::string_view title_utf8, std::span<const IconPixel> icon,
                         int icon_size)
    : frame_(std::size_t(kWindowWidth) * kWindowHeight, kBlankScreen) {
  RegisterWindowClass(&Win32Window::Procedure);
  const SIZE size = OuterSize(zoom_);
  const std::wstring title = WideFromUtf8(title_utf8);
  window_ = CreateWindowExW(kExtendedStyle, kClassName, title.c_str(), kStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, ThisProgram(), this);
  if (window_ == nullptr) {
    throw std::runtime_error(TrFormat("cannot open the window (error {1})", GetLastError()));
  }
  icon_ = MakeIcon(icon, icon_size);
  if (icon_ != nullptr) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, LPARAM(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, LPARAM(icon_));
  }
}

Win32Window::~Win32Window() {
  // The window lets go of `this` before it goes, so no message reaches a half-destroyed object.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  if (icon_ != nullptr) DestroyIcon(icon_);
}

SIZE Win32Window::OuterSize(int zoom) const {
  const int width = kWindowWidth + (panel_.empty() ? 0 : kPanelWidth);
  RECT outer{0, 0, width * zoom, kWindowHeight * zoom};
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExtendedStyle);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

void Win32Window::Show() {
  const SIZE size = OuterSize(zoom_);
  const RECT work = WorkAreaOf(window_);
  const POINT corner =
      PlaceAround((work.left + work.right) / 2, (work.top + work.bottom) / 2, size, work);
  SetWindowPos(window_, nullptr, corner.x, corner.y, size.cx, size.cy, SWP_NOZORDER);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  UpdateWindow(window_);
}

void Win32Window::SetTitle(std::string_view title_utf8) {
  SetWindowTextW(window_, WideFromUtf8(title_utf8).c_str());
}

void Win32Window::Present(std::span<const Pixel> pixels) {
  std::copy_n(pixels.begin(), std::min(pixels.size(), frame_.size()), frame_.begin());
  if (!IsWindowVisible(window_)) return;
  HDC device = GetDC(window_);
  if (device == nullptr) return;
  Draw(device);
  ReleaseDC(window_, device);
}

void Win32Window::PresentPanel(std::span<const Pixel> pixels) {
  const bool widen = panel_.empty();
  panel_.assign(std::size_t(kPanelWidth) * kWindowHeight, kBlankScreen);
  std::copy_n(pixels.begin(), std::min(pixels.size(), panel_.size()), panel_.begin());
  if (widen) {
    ResizeInPlace();
    return;  // the resize paints the whole area
  }
  if (!IsWindowVisible(window_)) return;
  HDC device = GetDC(window_);
  if (device == nullptr) return;
  Draw(device);
  ReleaseDC(window_, device);
}

void Win32Window::HidePanel() {
  if (panel_.empty()) return;
  panel_ = {};
  ResizeInPlace();
}

void Win32Window::ResizeInPlace() {
  const SIZE size = OuterSize(zoom_);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
    // As for the zoom: a minimised window comes back at its placement's rectangle.
    RECT& normal = placement.rcNormalPosition;
    normal.right = normal.left + size.cx;
    normal.bottom = normal.top + size.cy;
    SetWindowPlacement(window_, &placement);
    return;
  }
  // The screen stays where the author is looking: the window grows and shrinks at its right.
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

Win32Window::News Win32Window::TakeNews() {
  const News news = news_;
  news_ = {};
  return news;
}

void Win32Window::Draw(HDC device) const {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = kWindowWidth;
  format.bmiHeader.biHeight = -kWindowHeight;  // rows from the top, as the frame holds them
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;  // one 0x00RRGGBB word a pixel, as the frame holds them
  format.bmiHeader.biCompression = BI_RGB;
  const auto draw = [&](const std::vector<Pixel>& pixels, int width, int left) {
    format.bmiHeader.biWidth = width;
    if (zoom_ == 1) {
      SetDIBitsToDevice(device, left, 0, DWORD(width), kWindowHeight, 0, 0, 0, kWindowHeight,
                        pixels.data(), &format, DIB_RGB_COLORS);
      return;
    }
    // Each pixel becomes a block of whole window pixels, never a blend of its neighbours: the
    // screen keeps its four greys.
    SetStretchBltMode(device, COLORONCOLOR);
    StretchDIBits(device, left * zoom_, 0, width * zoom_, kWindowHeight * zoom_, 0, 0, width,
                  kWindowHeight, pixels.data(), &format, DIB_RGB_COLORS, SRCCOPY);
  };
  draw(frame_, kWindowWidth, 0);
  if (!panel_.empty()) draw(panel_, kPanelWidth, kWindowWidth);
}

void Win32Window::CycleZoom() {
  zoom_ = zoom_ % kLargestZoom + 1;
  const SIZE size = OuterSize(zoom_);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
    // A minimised window's own rectangle is its icon's, and a size given to it is lost on
    // restore: the size and place it comes back at are its placement's, in coordinates of
    // the work area.
    const RECT work = WorkAreaOf(window_);
    const RECT workspace{0, 0, work.right - work.left, work.bottom - work.top};
    RECT& normal = placement.rcNormalPosition;
    const POINT corner = PlaceAround((normal.left + normal.right) / 2,
                                     (normal.top + normal.bottom) / 2, size, workspace);
    normal = RECT{corner.x, corner.y, corner.x + size.cx, corner.y + size.cy};
    SetWindowPlacement(window_, &placement);
    return;
  }
  RECT outer{};
  GetWindowRect(window_, &outer);
  const POINT corner = PlaceAround((outer.left + outer.right) / 2, (outer.top + outer.bottom) / 2,
                                   size, WorkAreaOf(window_));
  SetWindowPos(window_, nullptr, corner.x, corner.y, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Serve(message, wparam, lparam);
}

LRESULT Win32Window::Serve(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      // The program decides: it ends through its own way out, which closes the window.
      news_.pump.close_requested = true;
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers every pixel
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC device = BeginPaint(window_, &paint);
      if (device != nullptr) Draw(device);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The author's keys, never pad keys, and not repeated while held.
      if ((lparam & kRepeat) == 0) {
        if (wparam == VK_F2) {
          CycleZoom();
          return 0;
        }
        if (wparam == VK_F3) {
          news_.pump.inspector_toggled = !news_.pump.inspector_toggled;
          return 0;
        }
        if (wparam == VK_F5) {
          if (GetKeyState(VK_SHIFT) < 0) {
            news_.pump.restart_requested = true;
          } else {
            news_.pump.reload_requested = true;
          }
          return 0;
        }
        if (wparam == VK_F6) {
          news_.pump.watch_toggled = !news_.pump.watch_toggled;
          return 0;
        }
        if (wparam == VK_F8) {
          news_.pump.journal_requested = true;
          return 0;
        }
        if (wparam == VK_F12) {
          news_.pump.screenshot_requested = true;
          return 0;
        }
      }
      [[fallthrough]];
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (keys_.OnKeyMessage(message, wparam, lparam)) {
        news_.key_changed = true;
        return 0;
      }
      // Alt or F10 alone would put the window into menu mode, which holds the program inside
      // the system's menu loop until another key: the window has no menu to offer. Other
      // system keys (Alt+F4) keep their meaning.
      if (wparam == VK_MENU || wparam == VK_F10) return 0;
      break;
    case WM_KILLFOCUS:
      keys_.ReleaseAll();
      news_.key_changed = true;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace kiv::platform
