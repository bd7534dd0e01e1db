#pragma once

#include <SDL.h>

#include <array>
#include <mutex>

#include "platform/key_press_queue.h"
#include "platform/platform.h"

namespace kiv::platform {

// The pad keys read from SDL's keyboard. A key counts when it is down now or has been pressed
// since the previous query of that key, so a tap between two polls is not lost: every key-down
// event is taken in as SDL queues it. One look at the desktop may bring several taps of a key
// at once; each waits in a KeyPressQueue and reaches a query of its own.
//
// Letters are matched by key code, not by their place on the keyboard: Z is the key that types
// Z in the user's layout (the Y position on a German keyboard, the W position on a French one),
// as the keys are named to the player.
//
// SDL sees the keys while its window has the keyboard focus; when it loses the focus, SDL lets
// go of every key it holds, and presses already taken in still reach their queries.
class SdlKeyboard {
 public:
  SdlKeyboard();
  ~SdlKeyboard();
  SdlKeyboard(const SdlKeyboard&) = delete;
  SdlKeyboard& operator=(const SdlKeyboard&) = delete;

  // The next press waiting, or the key's state as of SDL's last look at the desktop
  // (SDL_PumpEvents).
  bool Query(Key key);
  // Whether a query of some pad key would now give another answer than its previous one.
  bool HasNews();

 private:
  static int Watch(void* self, SDL_Event* event);
  void TakeKeyDown(const SDL_KeyboardEvent& event);
  // Where each pad key lies on the keyboard now; a change of layout moves the letters.
  void LearnLayout();
  bool Held(Key key) const;

  // SDL calls the watch on the thread that queues the event, which need not be the one that
  // queries.
  std::mutex mutex_;
  KeyPressQueue presses_;
  // Per pad key, the places of its one or two key codes (SDL_SCANCODE_UNKNOWN for none). Asked
  // of SDL once per layout, not on every query: the lookup walks SDL's whole key map.
  std::array<std::array<SDL_Scancode, 2>, 9> places_{};
};

}  // namespace kiv::platform
