/*
 * Answers whether a pad key is down from two sources: SDL's current scancode state and a latch
 * that an event watch sets at each key-down. The constructor fills the scancode table before it
 * registers the watch, which refills the table when the layout changes. The destructor removes the
 * watch, so SDL cannot call into a destroyed object. Latches and places are atomic because SDL may
 * run a watch on whichever thread adds the event.
 */
#include "platform/sdl/sdl_keyboard.h"

namespace kiv::platform {

namespace {

// Each key's enumerator value indexes the nine slots of pressed_ and places_, so a key added here
// must fit them.
constexpr Key kKeys[] = {Key::Left, Key::Right, Key::Up,   Key::Down, Key::Z,
                         Key::X,    Key::C,     Key::Ctrl, Key::Shift};

// The key codes that serve one pad key: either Ctrl and either Shift count.
std::array<SDL_Keycode, 2> KeycodesOf(Key key) {
  switch (key) {
    case Key::Left:
      return {SDLK_LEFT, SDLK_UNKNOWN};
    case Key::Right:
      return {SDLK_RIGHT, SDLK_UNKNOWN};
    case Key::Up:
      return {SDLK_UP, SDLK_UNKNOWN};
    case Key::Down:
      return {SDLK_DOWN, SDLK_UNKNOWN};
    case Key::Z:
      return {SDLK_z, SDLK_UNKNOWN};
    case Key::X:
      return {SDLK_x, SDLK_UNKNOWN};
    case Key::C:
      return {SDLK_c, SDLK_UNKNOWN};
    case Key::Ctrl:
      return {SDLK_LCTRL, SDLK_RCTRL};
    case Key::Shift:
      return {SDLK_LSHIFT, SDLK_RSHIFT};
  }
  return {SDLK_UNKNOWN, SDLK_UNKNOWN};
}

std::size_t IndexOf(Key key) {
  return static_cast<std::size_t>(key);
}

}  // namespace

SdlKeyboard::SdlKeyboard() {
  LearnLayout();
  SDL_AddEventWatch(&SdlKeyboard::Watch, this);
}

void SdlKeyboard::LearnLayout() {
  for (Key key : kKeys) {
    const auto codes = KeycodesOf(key);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      places_[IndexOf(key)][i] =
          codes[i] == SDLK_UNKNOWN ? SDL_SCANCODE_UNKNOWN : SDL_GetScancodeFromKey(codes[i]);
    }
  }
}

SdlKeyboard::~SdlKeyboard() {
  SDL_DelEventWatch(&SdlKeyboard::Watch, this);
}

int SdlKeyboard::Watch(void* self, SDL_Event* event) {
  auto& keyboard = *static_cast<SdlKeyboard*>(self);
  if (event->type == SDL_KEYMAPCHANGED) keyboard.LearnLayout();
  if (event->type != SDL_KEYDOWN) return 1;
  for (Key key : kKeys) {
    for (SDL_Keycode code : KeycodesOf(key)) {
      // Without the first test, an event with an unknown key code would match the filler entry and
      // latch every key that has only one code.
      if (code != SDLK_UNKNOWN && code == event->key.keysym.sym) {
        keyboard.pressed_[IndexOf(key)] = true;
      }
    }
  }
  // SDL ignores what a watch returns; the event is queued either way.
  return 1;
}

bool SdlKeyboard::Query(Key key) {
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  bool down = false;
  for (const auto& place : places_[IndexOf(key)]) {
    const SDL_Scancode scancode = place;
    if (scancode != SDL_SCANCODE_UNKNOWN && state[scancode] != 0) down = true;
  }
  // Taken even when the key is down: otherwise a press already reported would be reported again
  // after the release. The exchange reads and clears in one step, so a press arriving meanwhile
  // counts for this query or the next.
  const bool pressed = pressed_[IndexOf(key)].exchange(false);
  return down || pressed;
}

}  // namespace kiv::platform
