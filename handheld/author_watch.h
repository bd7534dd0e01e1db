#pragma once

// What the author's reloading on save (F6) asks of the handheld: the key to turn it on and
// off, a turn at the pumps to look at what it watches, and waits that wake for that look. The
// handheld knows nothing of what is watched or why; the monitor does.

#include <cstdint>

namespace kiv::handheld {

class AuthorWatch {
 public:
  // F6 was pressed; `now` is the tick count.
  virtual void Toggle(std::uint32_t now) = 0;
  // How long from `now` the watch has nothing to do: a wait sleeps no longer than this.
  // platform::kNoWaitLimit while it is off.
  virtual std::uint32_t MsUntilLook(std::uint32_t now) const = 0;
  // A pump's turn: true when what is watched has been saved anew and the run is to be
  // reloaded, as F5 reloads it.
  virtual bool Look(std::uint32_t now) = 0;

 protected:
  ~AuthorWatch() = default;
};

}  // namespace kiv::handheld
