#pragma once

// The paths of a replay: one path played with the given presses and then A and the first
// choice, or, exploring, every state once. Exploring, each state a menu shows is a branching
// point: every other row of it is a path of its own, played from the start by the choices
// that first reached that menu (the run is fast and deterministic, so replaying the way there
// is the simple sound way back to a state), taking its stops only from that row on and ending
// at the first wait whose state was played before, which it links to.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "author/replay_path.h"

namespace kiv::author {

struct ExploreLimits {
  std::size_t max_states = 1000;  // screens taken in all; exploring, each a state of its own
};

struct ExploreEnd {
  std::size_t paths = 0;       // played
  std::size_t states = 0;      // distinct states played, exploring
  std::size_t paths_left = 0;  // known but not played when the limit cut the replay short
  bool cut = false;            // the limit of states cut the replay short
};

// Where a path stands among the screens of the whole replay, numbered from 0 in the order taken.
struct PathPlace {
  std::vector<int> choices;      // the row chosen at each menu it met, from the start
  std::size_t first_screen = 0;  // the number its first stop has (if it took one)
  // The menu it branched off, whose screen an earlier path took; nothing for the first path.
  std::optional<std::size_t> branched_from;
};

// Plays one path with `presses`, or, when `explore`, every state; hands each stop to `taken` as
// soon as it is taken, and each path, with where it stands, to `played` once it has been played
// (its stops without their pictures).
ExploreEnd PlayPaths(const std::filesystem::path& folder, const std::vector<Press>& presses,
                     bool explore, const ExploreLimits& limits,
                     const std::function<void(const Stop& stop)>& taken,
                     const std::function<void(PathRun&& path, const PathPlace& place)>& played);

}  // namespace kiv::author
