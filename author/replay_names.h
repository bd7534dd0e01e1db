#pragma once

// The names of a replay's screens: what each screen is, not when it was played, so that the
// same screen of two versions of a script has the same name. A name is the label the wait is
// under, which wait of that label's run it is, and the menu rows chosen on the shortest way
// there from the start: "forest_w2_c1.2.png" is the second wait under *forest, reached by the
// first row of the first menu and the second row of the next. Neither the script line nor the
// order of play is in it, which a page inserted early shifts for every later screen.
//
// A label is written in UTF-8 with the characters that file names on Linux or Windows cannot
// hold, or that a shell would trip on, as "_"; one longer than 40 bytes is cut and ends with a
// digest of the whole label, and more than 16 rows are a digest ("_h" and 16 hex digits), so
// no name grows long. Two screens with the same name (the same wait reached again by other
// presses than menu rows), or with names that differ only in letter case (one file on
// Windows), are told apart by "~2", "~3", ... in the order of their distance from the start.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "author/replay_map.h"

namespace kiv::author {

// A label as part of a file name: without its "*", safe as described above, never empty.
std::string FileNameOfLabel(std::string_view shift_jis_label);

// The file name of each screen of the map, by screen number; the map's shortest ways found.
std::vector<std::string> ScreenFileNames(const ReplayMap& map);

// What a screen's file name says: `place` is the label and the rows, the name without which
// wait and which copy; screens of one place are those a page inserted among them can shift.
struct ScreenName {
  std::string place;
  std::size_t wait = 0;
  std::size_t copy = 1;
};

// Nothing for a name that is no screen's.
std::optional<ScreenName> ReadScreenFileName(std::string_view name);

}  // namespace kiv::author
