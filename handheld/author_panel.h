#pragma once

// What the window shows beside the screen for the author (the inspector), never part of the
// handheld: the handheld serves it at every pump of the window's events, the moments at which
// the window shows what was drawn, so that it keeps up with the run without a turn or a wake
// of its own. Nothing of the screen, the pad or the clock's waits depends on it.

#include <cstdint>

namespace kiv::handheld {

class AuthorPanel {
 public:
  // A pump of the window's events at `now` (the tick count); `toggled` when the author's key
  // asked for the panel to be shown or hidden.
  virtual void Serve(bool toggled, std::uint32_t now) = 0;

 protected:
  ~AuthorPanel() = default;
};

}  // namespace kiv::handheld
