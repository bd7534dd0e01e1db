#pragma once

#include <SDL.h>

namespace kiv::platform {

// The file descriptor of the window's connection to its display, or -1 where the window
// system gives none to watch. Kept apart because the window system's headers define names
// (None, Status) that clash with ordinary code.
int DesktopConnection(SDL_Window* window);

}  // namespace kiv::platform
