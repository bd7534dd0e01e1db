/*
 * Reaches through SDL to the X11 display beneath, to sleep until it sends something, to look for a
 * window manager's frame and to test whether a display can be opened. Built without SDL's X11
 * driver, the functions give fixed answers.
 */
#include "platform/posix/desktop_connection.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cstdint>

namespace kiv::platform {

DesktopConnection::DesktopConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    descriptor_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool DesktopConnection::AwaitNews(std::uint32_t longest_ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Returns at once, without sleeping, so a caller that needs a pause must look at Watched()
  // first.
  if (!Watched()) return true;
  auto* display = static_cast<Display*>(display_);
  // A request still in the buffer (a drawing, a raise) would otherwise wait with us.
  XFlush(display);
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  pollfd connection{descriptor_, POLLIN, 0};
  // poll takes a signed int and waits without end on a negative one, so 4,000,000,000 is cut to
  // 2,147,483,647.
  const int timeout = int(std::min<std::uint32_t>(longest_ms, INT32_MAX));
  // Only 0, the timeout, gives false; -1, as after a signal, counts as news.
  return poll(&connection, 1, timeout) != 0;
#else
  (void)longest_ms;
  return true;
#endif
}

bool IsFramedByWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(info.info.x11.display, info.info.x11.window, &root, &parent, &children,
                    &count)) {
      return false;
    }
    if (children) XFree(children);
    return parent != root;
  }
#else
  (void)window;
#endif
  return true;  // other window systems place a box over its parent themselves
}

bool DisplayAnswers(const char* name) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return false;
  XCloseDisplay(display);
  return true;
#else
  (void)name;
  return false;
#endif
}

}  // namespace kiv::platform
