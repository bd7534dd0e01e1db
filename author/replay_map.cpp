#include "author/replay_map.h"

#include <algorithm>
#include <utility>

namespace kiv::author {

namespace {

// splitmix64's finaliser.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xBF58476D1CE4E5B9ull;
  value ^= value >> 27;
  value *= 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

}  // namespace

bool IsEnding(PathEnd end) {
  switch (end) {
    case PathEnd::Ended:
    case PathEnd::ScriptError:
    case PathEnd::Failure:
    case PathEnd::Looped:
    case PathEnd::TimedOut:
      return true;
    case PathEnd::MenuSeenBefore:
    case PathEnd::Joined:
    case PathEnd::StateLimit:
      return false;
  }
  return false;
}

void ReplayMap::AddWay(std::optional<std::size_t> from, std::size_t to, std::vector<Press> presses,
                       std::optional<int> row, std::string choice_text) {
  ways_.push_back({from, to, std::move(presses), row, std::move(choice_text)});
}

void ReplayMap::AddPath(const PathRun& path, const PathPlace& place, std::string end_text) {
  // The path's screens follow those of the paths before it; a branch leaves its menu by the
  // last row it was planned to choose, which is the last menu it met before its own screens.
  std::optional<std::size_t> before = place.branched_from;
  std::optional<int> row;
  std::string choice_text;
  if (before && *before < screens_.size()) {
    for (const MenuChoice& menu : path.menus) {
      if (menu.stop) break;
      row = menu.chosen;
      choice_text = menu.chosen_text;
    }
  }
  const std::size_t first = screens_.size();
  for (std::size_t i = 0; i < path.stops.size(); ++i) {
    const Stop& stop = path.stops[i];
    MapScreen screen{stop.kind,        stop.label, stop.line,    stop.wait_in_label,
                     stop.switches_on, stop.music, std::nullopt, {}};
    screens_.push_back(std::move(screen));
    if (stop.state) {
      if (screen_of_state_.size() <= *stop.state) screen_of_state_.resize(*stop.state + 1);
      screen_of_state_[*stop.state] = first + i;
    }
    AddWay(before, first + i, stop.presses, row, std::move(choice_text));
    before = first + i;
    row = stop.row_chosen;
    choice_text = row && std::size_t(*row) < stop.menu_rows.size()
                      ? stop.menu_rows[std::size_t(*row)]
                      : std::string();
  }
  if (path.end == PathEnd::Joined && path.joins) {
    if (const std::optional<std::size_t> joined = ScreenOfState(*path.joins)) {
      AddWay(before, *joined, path.presses_after, row, std::move(choice_text));
    }
  } else if (!path.stops.empty()) {
    screens_.back().path_end = path.end;
    screens_.back().end_text = std::move(end_text);
  }
}

std::optional<std::size_t> ReplayMap::ScreenOfState(std::size_t state) const {
  return state < screen_of_state_.size() ? screen_of_state_[state] : std::nullopt;
}

void ReplayMap::FindShortestWays() {
  std::vector<GraphStep> steps;
  steps.reserve(ways_.size());
  for (const MapWay& way : ways_) steps.push_back({way.from, way.to});
  shortest_ = ShortestWays(screens_.size(), steps);
  // Each screen's rows are those of the screen it is reached from and the row of the way from
  // there; the walk's order has that one first.
  rows_to_.assign(screens_.size(), {});
  for (const std::size_t screen : shortest_.order) {
    const MapWay& way = ways_[*shortest_.reached_by[screen]];
    Rows rows = way.from ? rows_to_[*way.from] : Rows{};
    if (way.row) {
      if (rows.first.size() < kRowsKept) rows.first.push_back(*way.row);
      ++rows.count;
      rows.digest = Mix(rows.digest * 0x100000001B3ull + std::uint64_t(*way.row) + 1);
    }
    rows_to_[screen] = std::move(rows);
  }
}

std::vector<const MapWay*> ReplayMap::WayTo(std::size_t screen) const {
  std::vector<const MapWay*> way;
  // Each screen is reached once, by a way from a screen reached before it: the walk back ends.
  while (screen < shortest_.reached_by.size() && shortest_.reached_by[screen]) {
    const MapWay& step = ways_[*shortest_.reached_by[screen]];
    way.push_back(&step);
    if (!step.from) break;
    screen = *step.from;
  }
  std::reverse(way.begin(), way.end());
  return way;
}

std::vector<Press> ReplayMap::PressesTo(std::size_t screen) const {
  std::vector<Press> presses;
  for (const MapWay* way : WayTo(screen)) {
    presses.insert(presses.end(), way->presses.begin(), way->presses.end());
  }
  return presses;
}

std::vector<std::size_t> ReplayMap::ByDistance() const {
  std::vector<std::size_t> order = shortest_.order;
  std::vector<bool> reached(screens_.size(), false);
  for (const std::size_t screen : order) reached[screen] = true;
  for (std::size_t screen = 0; screen < screens_.size(); ++screen) {
    if (!reached[screen]) order.push_back(screen);
  }
  return order;
}

}  // namespace kiv::author
