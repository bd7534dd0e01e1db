#include "author/replay_shortest_ways.h"

namespace kiv::author {

ShortestWaysFound ShortestWays(std::size_t screens, std::span<const GraphStep> steps) {
  // The steps out of each screen, in their order; those from the start first of all.
  std::vector<std::vector<std::size_t>> out(screens);
  std::vector<std::size_t> from_start;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].to >= screens) continue;
    if (!steps[i].from) {
      from_start.push_back(i);
    } else if (*steps[i].from < screens) {
      out[*steps[i].from].push_back(i);
    }
  }
  ShortestWaysFound found;
  found.reached_by.resize(screens);
  std::vector<bool> reached(screens, false);
  const auto follow = [&](const std::vector<std::size_t>& ways) {
    for (const std::size_t step : ways) {
      const std::size_t to = steps[step].to;
      if (reached[to]) continue;
      reached[to] = true;
      found.reached_by[to] = step;
      found.order.push_back(to);
    }
  };
  // The screens reached are also the queue of those whose ways are still to follow.
  follow(from_start);
  for (std::size_t next = 0; next < found.order.size(); ++next) follow(out[found.order[next]]);
  return found;
}

}  // namespace kiv::author
