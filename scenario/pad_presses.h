#pragma once

// The presses a player gives at the waits of a run, by the names an author types ("A A Down
// A"), and how each is held on the pad. One language for every tool that plays a run from a
// list of presses: the replay's --keys, the monitor's --keys, and the journal the monitor's F8
// prints, which both of them take back.

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kiv::scenario {

enum class Press { A, Up, Down, Left, Right, X, Save, Load };

// One press as the pad holds it: the keys, and for how many samplings of the pad.
struct PressHold {
  std::set<platform::Key> keys;
  int samplings = 1;
};

// A and the save and load requests are taken at the first sampling that sees them: held for
// that one only, the next sampling already belongs to whatever follows the wait. A direction
// is held for two, since a menu reads its direction at every other sampling.
PressHold HoldOf(Press press);

std::string_view PressName(Press press);

// "A A Down A": names separated by blanks (or commas), letter case ignored. Nothing, with
// `error` saying which name is unknown, for a text that is not such a list.
std::optional<std::vector<Press>> ParsePresses(std::string_view text, std::string& error);

// The presses as ParsePresses reads them back: their names, one blank between two.
std::string PressesText(std::span<const Press> presses);

}  // namespace kiv::scenario
