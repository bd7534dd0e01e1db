#pragma once

// The screens of a replay as a map: every screen taken once, with the ways that lead into it
// and out of it (the presses given, and at a menu the row chosen), and the ends of the paths.
// Exploring, a path that reaches a state played before is a way into that state's screen, and
// a path that branches off a menu is a way out of the menu's screen, so the map holds every
// way the exploration found; played once, it is one line of screens.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "author/replay_explore.h"
#include "author/replay_path.h"
#include "author/replay_shortest_ways.h"

namespace kiv::author {

struct MapScreen {
  StopKind kind = StopKind::Page;
  std::string label;  // Shift-JIS, "*" included
  int line = 0;
  std::size_t wait_in_label = 0;
  std::vector<int> switches_on;
  std::vector<std::string> music;  // started or stopped on the way in, UTF-8
  // The last screen of a path: how the path ended there.
  std::optional<PathEnd> path_end;
  std::string end_text;  // UTF-8, as the index says it
};

struct MapWay {
  std::optional<std::size_t> from;  // nothing: the start of the run
  std::size_t to = 0;
  std::vector<Press> presses;
  std::optional<int> row;   // a way out of a menu: the row chosen, from 0
  std::string choice_text;  // that row's text, Shift-JIS; empty when it has none
};

// Whether a path that ends so ends at an ending of the scenario: /exit or the end of the
// script, the error screen, an uncaught failure, or a loop or a wait it never leaves.
bool IsEnding(PathEnd end);

class ReplayMap {
 public:
  // The paths in the order played; `end_text` says how the path ended.
  void AddPath(const PathRun& path, const PathPlace& place, std::string end_text);

  const std::vector<MapScreen>& Screens() const { return screens_; }
  const std::vector<MapWay>& Ways() const { return ways_; }
  // The screen of an exploration's state.
  std::optional<std::size_t> ScreenOfState(std::size_t state) const;

  // Once every path is in: the shortest way from the start to every screen.
  void FindShortestWays();
  // The ways on the shortest way to `screen`, first to last; empty for a screen not reached.
  std::vector<const MapWay*> WayTo(std::size_t screen) const;
  // Every press given on that way.
  std::vector<Press> PressesTo(std::size_t screen) const;
  // The menu rows chosen on it (from 0): all of them up to kRowsKept, and a digest of all.
  struct Rows {
    std::vector<int> first;  // at most kRowsKept
    std::size_t count = 0;
    std::uint64_t digest = 0;
  };
  static constexpr std::size_t kRowsKept = 16;
  const Rows& RowsTo(std::size_t screen) const { return rows_to_[screen]; }
  // The screens in the order the shortest ways reach them, those not reached last.
  std::vector<std::size_t> ByDistance() const;

 private:
  void AddWay(std::optional<std::size_t> from, std::size_t to, std::vector<Press> presses,
              std::optional<int> row, std::string choice_text);

  std::vector<MapScreen> screens_;
  std::vector<MapWay> ways_;
  std::vector<std::optional<std::size_t>> screen_of_state_;
  ShortestWaysFound shortest_;
  std::vector<Rows> rows_to_;
};

}  // namespace kiv::author
