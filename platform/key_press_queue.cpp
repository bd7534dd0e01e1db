#include "platform/key_press_queue.h"

#include <cstddef>
#include <limits>

namespace kiv::platform {

namespace {

std::size_t IndexOf(Key key) {
  return static_cast<std::size_t>(key);
}

}  // namespace

void KeyPressQueue::Press(Key key) {
  std::uint32_t& waiting = keys_[IndexOf(key)].waiting;
  // More presses than any player makes; past them a press more is lost, never the count.
  if (waiting < std::numeric_limits<std::uint32_t>::max()) ++waiting;
}

KeyPressQueue::KeyState KeyPressQueue::Next(KeyState state, bool held) {
  if (state.shown_down) {
    // Shown down: it stays so while it is held and nothing waits behind it. A press waiting
    // means the key was let go in between, and that is shown first.
    state.shown_down = held && state.waiting == 0;
  } else if (state.waiting > 0) {
    --state.waiting;
    state.shown_down = true;
  } else {
    state.shown_down = held;
  }
  return state;
}

bool KeyPressQueue::Take(Key key, bool held) {
  KeyState& state = keys_[IndexOf(key)];
  state = Next(state, held);
  return state.shown_down;
}

bool KeyPressQueue::HasNews(Key key, bool held) const {
  const KeyState state = keys_[IndexOf(key)];
  return Next(state, held).shown_down != state.shown_down;
}

}  // namespace kiv::platform
