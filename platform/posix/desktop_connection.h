#pragma once

#include <SDL.h>

#include <cstdint>

namespace kiv::platform {

// The window's connection to its display, watched for news while the program sleeps. Kept
// apart because the window system's headers define names (None, Status) that clash with
// ordinary code.
class DesktopConnection {
 public:
  // Unwatched where the window system gives no connection to watch.
  explicit DesktopConnection(SDL_Window* window);

  bool Watched() const { return descriptor_ >= 0; }

  // Sends the requests still buffered for the display, then sleeps at most `longest_ms` until
  // the display sends something. True when it has or may have: events already read off the
  // connection but not taken in yet (no byte would wake the sleep for them), or a signal cut
  // the sleep short (SDL turns a quit signal into an event at its next look).
  bool AwaitNews(std::uint32_t longest_ms);

 private:
  void* display_ = nullptr;  // the window system's display
  int descriptor_ = -1;
};

// Whether a window manager has put the window into a frame of its own. SDL places a message
// box over its parent window by adding the window's offset within its parent to the window's
// place on the screen: right inside a frame, but counted twice for a window that sits directly
// on the screen's root, where no window manager runs, so a box wider than the window lands
// partly off the screen.
bool IsFramedByWindowManager(SDL_Window* window);

// Whether the X display `name` (":0", "host:1.0") accepts a connection now.
bool DisplayAnswers(const char* name);

}  // namespace kiv::platform
