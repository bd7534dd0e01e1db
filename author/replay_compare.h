#pragma once

// Which screens of a replay were added, removed or changed since a previous replay. Screens
// are matched by what their names say they are (replay_names.h): those of one place (a label
// and the menu rows that reach it) are lined up in the order of their waits, and the longest
// run of them that shows the same pixels in both, in that order, is the same screens. Between
// two such, a screen whose name is in both changed; the others of the previous replay were
// removed and those of this one added. So a page inserted under a label is one added screen,
// though the waits after it under that label are numbered one higher than before.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "author/replay_state.h"

namespace kiv::author {

struct ComparedScreen {
  std::string name;                   // its file name
  std::optional<PixelDigest> pixels;  // nothing when its picture cannot be read
};

struct ScreenChanges {
  std::vector<std::size_t> added;    // into the screens of this replay
  std::vector<std::size_t> removed;  // into those of the previous one
  struct Changed {
    std::size_t before = 0;
    std::size_t now = 0;
  };
  std::vector<Changed> changed;
  bool Any() const { return !added.empty() || !removed.empty() || !changed.empty(); }
};

// Screens whose names are no screen's are left out of both.
ScreenChanges CompareScreens(const std::vector<ComparedScreen>& before,
                             const std::vector<ComparedScreen>& now);

}  // namespace kiv::author
