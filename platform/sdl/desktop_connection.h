#pragma once

#include <SDL.h>

namespace kiv::platform {

// The file descriptor of the window's connection to its display, or -1 where the window
// system gives none to watch. Kept apart because the window system's headers define names
// (None, Status) that clash with ordinary code.
int DesktopConnection(SDL_Window* window);

// Whether a window manager has put the window into a frame of its own. SDL places a message
// box over its parent window by adding the window's offset within its parent to the window's
// place on the screen: right inside a frame, but counted twice for a window that sits directly
// on the screen's root, where no window manager runs, so a box wider than the window lands
// partly off the screen.
bool IsFramedByWindowManager(SDL_Window* window);

// Whether the X display `name` (":0", "host:1.0") accepts a connection now.
bool DisplayAnswers(const char* name);

}  // namespace kiv::platform
