/*
 * Turns SDL's key events and key states into the pad-key answers that callers poll for. Key-downs
 * arrive through an event watch and become presses in the queue; a query hands the queue the key's
 * present state and takes its answer from there. The watch and the queries meet under one mutex,
 * which guards both the queue and the table of key places.
 */
#include "platform/posix/sdl_keyboard.h"

namespace kiv::platform {

namespace {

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

// The enum value picks the row in places_, so it must stay below that table's 9 rows.
std::size_t IndexOf(Key key) {
  return static_cast<std::size_t>(key);
}

bool IsDown(SDL_Scancode place) {
  return place != SDL_SCANCODE_UNKNOWN && SDL_GetKeyboardState(nullptr)[place] != 0;
}

}  // namespace

SdlKeyboard::SdlKeyboard() {
  // The table is filled before the watch can fire, so this call needs no lock.
  LearnLayout();
  SDL_AddEventWatch(&SdlKeyboard::Watch, this);
}

SdlKeyboard::~SdlKeyboard() {
  SDL_DelEventWatch(&SdlKeyboard::Watch, this);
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

int SdlKeyboard::Watch(void* self, SDL_Event* event) {
  auto& keyboard = *static_cast<SdlKeyboard*>(self);
  if (event->type == SDL_KEYMAPCHANGED) {
    // This lock ends with the block: TakeKeyDown locks the same mutex, which one thread cannot
    // take twice.
    const std::lock_guard lock(keyboard.mutex_);
    keyboard.LearnLayout();
  }
  if (event->type == SDL_KEYDOWN && event->key.repeat == 0) keyboard.TakeKeyDown(event->key);
  return 1;
}

void SdlKeyboard::TakeKeyDown(const SDL_KeyboardEvent& event) {
  const std::lock_guard lock(mutex_);
  for (Key key : kKeys) {
    const auto codes = KeycodesOf(key);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (codes[i] == SDLK_UNKNOWN || codes[i] != event.keysym.sym) continue;
      // The second Ctrl or Shift while the first is held is no new press of the pad key.
      const SDL_Scancode other = places_[IndexOf(key)][1 - i];
      // With left Ctrl held, right Ctrl going down has i = 1 and finds place 0 down, so nothing is
      // queued. A key with one code has SDL_SCANCODE_UNKNOWN as its other place, which never
      // counts as down.
      if (!IsDown(other)) presses_.Press(key);
    }
  }
}

// Takes no lock itself; callers hold mutex_, since a layout change rewrites the places.
bool SdlKeyboard::Held(Key key) const {
  for (SDL_Scancode place : places_[IndexOf(key)]) {
    if (IsDown(place)) return true;
  }
  return false;
}

bool SdlKeyboard::Query(Key key) {
  const std::lock_guard lock(mutex_);
  return presses_.Take(key, Held(key));
}

bool SdlKeyboard::HasNews() {
  const std::lock_guard lock(mutex_);
  for (Key key : kKeys) {
    if (presses_.HasNews(key, Held(key))) return true;
  }
  return false;
}

}  // namespace kiv::platform
