#pragma once

// The journal of a run: what the player answered at each wait, in order, from the run's
// start. The monitor keeps it so that the author's reload (F5) can play the edited script back
// to the wait where the author stood, and prints it (F8) in the press language that the
// monitor's and the replay's --keys take.

#include <optional>
#include <span>
#include <vector>

#include "scenario/pad_presses.h"
#include "scenario/run_observer.h"

namespace kiv::scenario {

// One answer: A, a save or a load at a page, or a row chosen in a menu.
struct JournalEntry {
  WaitKind wait = WaitKind::Page;  // Page or Menu
  int request = 0;                 // a page: 0 for A, 1 for the save, 2 for the load request
  int chosen = 0;                  // a menu: the row chosen, of `rows`,
  int rows = 1;
  int cursor = 0;  // with its cursor on this row as it opened
  int line = 0;    // the script line of the wait, for what the reload says of it
};

struct Journal {
  std::vector<JournalEntry> entries;
  // The wait under way when the journal was taken, answered by nobody yet: where the author
  // stands. Nothing while the command loop runs between two waits.
  std::optional<WaitKind> standing;
};

// The presses that give the answers, wait by wait: A, Save or Load at a page; at a menu Down
// from the cursor's row to the chosen one, then A.
std::vector<Press> JournalPresses(std::span<const JournalEntry> entries);

}  // namespace kiv::scenario
