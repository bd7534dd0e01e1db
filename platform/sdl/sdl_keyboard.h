#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/platform.h"

namespace kiv::platform {

// The pad keys read from SDL's keyboard. A key counts when it is down now or has been pressed
// since the previous query of that key, so a tap between two polls is not lost: every key-down
// event is latched as SDL queues it, and a query takes the latch.
//
// Letters are matched by key code, not by their place on the keyboard: Z is the key that types
// Z in the user's layout (the Y position on a German keyboard, the W position on a French one),
// as the keys are named to the player.
//
// SDL sees the keys while its window has the keyboard focus.
class SdlKeyboard {
 public:
  SdlKeyboard();
  ~SdlKeyboard();
  SdlKeyboard(const SdlKeyboard&) = delete;
  SdlKeyboard& operator=(const SdlKeyboard&) = delete;

  // The key's state as of SDL's last look at the desktop (SDL_PumpEvents), or its latch.
  bool Query(Key key);

 private:
  static int Watch(void* self, SDL_Event* event);
  // Where each pad key lies on the keyboard now; a change of layout moves the letters.
  void LearnLayout();

  std::array<std::atomic<bool>, 9> pressed_{};
  // Per pad key, the places of its one or two key codes (SDL_SCANCODE_UNKNOWN for none). Asked
  // of SDL once per layout, not on every query: the lookup walks SDL's whole key map.
  std::array<std::array<std::atomic<SDL_Scancode>, 2>, 9> places_{};
};

}  // namespace kiv::platform
