#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace kiv::platform {

// The presses of the pad keys that no query has seen yet, shared by the desktop backends.
//
// A query of a key answers whether it is down now or has been pressed since the previous
// query of that key. The desktop may bring several presses of one key at one look, when the
// player taps faster than the program looks (a burst of taps, or taps while a page was being
// drawn). A single latched bit would let them all count as one. Here they wait in a queue
// instead and are shown one per query, each followed by one query that finds the key up, so
// that a caller that waits for every key to be let go between two presses, as the page wait
// does, sees each press once.
//
// The keyboard's own reader tells when a key goes down (from up on every key that serves it)
// and says at each query whether the key is down now.
class KeyPressQueue {
 public:
  // The key has gone down; a key already down (a repeat, or the second of two keys that serve
  // it) is no new press.
  void Press(Key key);

  // What a query of the key gives, and takes it from the queue: the next press waiting, or
  // the key up between two presses, or, with nothing waiting, whether it is `held` now.
  bool Take(Key key, bool held);

  // Whether a query of the key would now give something other than its previous answer: a
  // press waiting, or the key let go since.
  bool HasNews(Key key, bool held) const;

 private:
  struct KeyState {
    std::uint32_t waiting = 0;  // presses not yet shown
    bool shown_down = false;    // the previous query's answer
  };
  static KeyState Next(KeyState state, bool held);

  std::array<KeyState, 9> keys_{};  // per Key
};

}  // namespace kiv::platform
