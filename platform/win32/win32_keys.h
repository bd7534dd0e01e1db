#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

#include "platform/key_press_queue.h"
#include "platform/platform.h"

namespace kiv::platform {

// The pad keys as the window's key messages report them. A key counts when it is down now or
// has been pressed since the previous query of that key. The window takes in every message
// waiting at each look, so several taps may come at once: each press waits in a
// KeyPressQueue and reaches a query of its own, as on the other desktops.
//
// Letters are matched by their virtual-key code, which follows the user's keyboard layout: Z is
// the key that types Z, as the keys are named to the player. Either Ctrl and either Shift
// count, each tracked on its own so that letting go of one while the other is held leaves the
// key down.
class Win32Keys {
 public:
  // Takes in one WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP message; true when it was
  // about a pad key.
  bool OnKeyMessage(UINT message, WPARAM virtual_key, LPARAM flags);
  // The window has lost the keyboard: its key-up messages go elsewhere now, so no key counts
  // as held any longer. Presses already taken in still reach their queries.
  void ReleaseAll();
  bool Query(Key key);
  // Whether a query of some pad key would now give another answer than its previous one.
  bool HasNews() const;

 private:
  // The physical keys behind the pad keys.
  enum Place : std::size_t {
    kLeft,
    kRight,
    kUp,
    kDown,
    kZ,
    kX,
    kC,
    kLeftCtrl,
    kRightCtrl,
    kLeftShift,
    kRightShift,
    kPlaceCount,
    kNoPlace = kPlaceCount,
  };
  static Place PlaceOf(WPARAM virtual_key, LPARAM flags);
  static Key KeyOf(Place place);
  // Whether any of the physical keys behind the pad key is down.
  bool Held(Key key) const;

  std::array<bool, kPlaceCount> down_{};
  KeyPressQueue presses_;
};

}  // namespace kiv::platform
