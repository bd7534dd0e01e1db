#pragma once

// The shortest ways from the start of a replay to each of its screens: one breadth-first walk
// over the graph of screens serves both the screens' names (the menu rows on the way) and the
// endings' key sequences (every press on the way), so the two always tell the same way.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kiv::author {

// A way from one screen to the next, `from` nothing for the start of the run.
struct GraphStep {
  std::optional<std::size_t> from;
  std::size_t to = 0;
};

struct ShortestWaysFound {
  // For each screen, the step by which the walk first reached it (an index into the steps),
  // the last of the fewest steps from the start; nothing for a screen that no way from the
  // start reaches. Of equally short ways, the one whose steps come first is taken.
  std::vector<std::optional<std::size_t>> reached_by;
  // The screens reached, in the order the walk reached them: each after the one it came from.
  std::vector<std::size_t> order;
};

ShortestWaysFound ShortestWays(std::size_t screens, std::span<const GraphStep> steps);

}  // namespace kiv::author
