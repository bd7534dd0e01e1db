/*
 * Reaches past SDL to Xlib for facts about a window or display that SDL does not give. Both window
 * queries first check that SDL runs the window on X11; otherwise, or where SDL is built without
 * X11, fixed answers stand in.
 */
#include "platform/sdl/desktop_connection.h"

#include <SDL_syswm.h>

namespace kiv::platform {

int DesktopConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the caller has filled in the version first.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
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
    // Xlib allocates the child list, so it has to be freed although only the parent is of
    // interest.
    if (children) XFree(children);
    // A frame sits between the window and the root; without one the root itself is the parent.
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
