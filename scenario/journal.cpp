/*
 * Flattens the answers into one list of presses with no mark between waits, counting each menu's
 * moves from its recorded cursor and rows.
 */
#include "scenario/journal.h"

namespace kiv::scenario {

std::vector<Press> JournalPresses(std::span<const JournalEntry> entries) {
  std::vector<Press> presses;
  for (const JournalEntry& entry : entries) {
    if (entry.wait == WaitKind::Menu) {
      const int rows = entry.rows > 0 ? entry.rows : 1;
      // The remainder keeps its sign, so rows is added to wrap past the last row: cursor 2, chosen
      // 0 of 3 gives -2, then 1 Down.
      const int downs = ((entry.chosen - entry.cursor) % rows + rows) % rows;
      presses.insert(presses.end(), std::size_t(downs), Press::Down);
      presses.push_back(Press::A);
    } else {
      presses.push_back(entry.request == 1   ? Press::Save
                        : entry.request == 2 ? Press::Load
                                             : Press::A);
    }
  }
  return presses;
}

}  // namespace kiv::scenario
