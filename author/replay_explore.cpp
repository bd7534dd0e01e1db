#include "author/replay_explore.h"

#include <utility>

namespace kiv::author {

ExploreEnd PlayPaths(const std::filesystem::path& folder, const std::vector<Press>& presses,
                     bool explore, const ExploreLimits& limits,
                     const std::function<void(const Stop& stop)>& taken,
                     const std::function<void(PathRun&& path, const PathPlace& place)>& played) {
  ExploreEnd end;
  StateBook states;
  std::size_t screens = 0;
  // The paths still to play, each as its choices at the menus from the start and the screen of
  // the menu it branches off; the next one is at the back, so the deepest alternatives come
  // first.
  struct Branch {
    std::vector<int> choices;
    std::optional<std::size_t> from;
  };
  std::vector<Branch> to_play{{}};
  while (!to_play.empty()) {
    Branch next = std::move(to_play.back());
    to_play.pop_back();
    const std::vector<int>& plan_choices = next.choices;
    const std::size_t first_screen = screens;
    PathPlan plan{presses, plan_choices, limits.max_states - screens, explore ? &states : nullptr};
    plan.taken = taken;
    PathRun path = PlayPath(folder, plan);
    ++end.paths;
    screens += path.stops.size();
    const bool cut = path.end == PathEnd::StateLimit;

    std::vector<int> chosen;
    for (const MenuChoice& menu : path.menus) chosen.push_back(menu.chosen);
    if (explore && !cut) {
      // Every other row of every menu that this path met past its plan is a path of its own:
      // the same choices up to that menu, then that row. Each such menu was a new state.
      std::vector<Branch> branches;
      for (std::size_t depth = plan_choices.size(); depth < path.menus.size(); ++depth) {
        const std::optional<std::size_t> stop = path.menus[depth].stop;
        for (int row = path.menus[depth].rows - 1; row >= 1; --row) {
          std::vector<int> branch(chosen.begin(), chosen.begin() + std::ptrdiff_t(depth));
          branch.push_back(row);
          branches.push_back(
              {std::move(branch),
               stop ? std::optional<std::size_t>(first_screen + *stop) : std::nullopt});
        }
      }
      to_play.insert(to_play.end(), branches.begin(), branches.end());
    }
    played(std::move(path), PathPlace{std::move(chosen), first_screen, next.from});
    if (cut || screens >= limits.max_states) {
      end.cut = cut || !to_play.empty();
      end.paths_left = to_play.size();
      break;
    }
  }
  end.states = states.Size();
  return end;
}

}  // namespace kiv::author
