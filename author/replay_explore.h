#pragma once

// The paths of a replay: one path played with the given presses and then A and the first
// choice, or, exploring, every choice of every menu depth-first, each path played from the
// start, within limits on the paths and the screens.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "author/replay_path.h"

namespace kiv::author {

struct ExploreLimits {
  std::size_t max_paths = 100;
  std::size_t max_screens = 1000;
};

struct ExploreEnd {
  std::size_t paths = 0;       // played
  std::size_t paths_left = 0;  // known but not played: the limit of paths cut the replay short
  bool screens_cut = false;    // the limit of screens cut a path short
};

// Plays one path with `presses`, or, when `explore`, every path; hands each path, with the
// choices that made it, to `played` as soon as it has been played.
ExploreEnd PlayPaths(
    const std::filesystem::path& folder, const std::vector<Press>& presses, bool explore,
    const ExploreLimits& limits,
    const std::function<void(PathRun&& path, const std::vector<int>& choices)>& played);

}  // namespace kiv::author
