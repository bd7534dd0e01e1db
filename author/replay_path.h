#pragma once

// One path of a replay: the monitor's interpreter played on the headless handheld from the
// start, a press given wherever it waits for the player, and the screen taken at each of those
// waits, the moment the interpreter starts to poll the pad: what a player would see there.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "author/replay_keys.h"
#include "author/script_walk.h"
#include "platform/platform.h"
#include "platform/png/png_image.h"

namespace kiv::author {

// What a replay needs to know of the script besides running it: which waits are menus, with
// how many rows, and which labels there are.
class ReplayScript {
 public:
  struct Menu {
    int rows = 1;  // the rows the cursor moves over (a menu without choices has one)
    std::vector<std::string> texts;  // the choice texts, Shift-JIS
  };

  explicit ReplayScript(ScriptWalk walk);

  // The menu whose last field stands on `line`: where the interpreter stands when a menu
  // polls the pad. Nothing when no menu ends on that line.
  std::optional<Menu> MenuAtLine(int line) const;
  // Every label field, Shift-JIS, in the order of the script, each text once.
  const std::vector<std::string_view>& Labels() const { return labels_; }

 private:
  ScriptWalk walk_;
  // The menus, as the line of their last field and their command word, by line.
  std::vector<std::pair<int, FieldOffset>> menus_;
  std::vector<std::string_view> labels_;
};

// Reads the script of `folder` by the monitor's own reader; nothing, with `error` saying why,
// when it cannot be read.
std::optional<ReplayScript> ReadReplayScript(const std::filesystem::path& folder,
                                             std::string& error);

enum class StopKind { Page, Menu, ErrorScreen, Notice, End, Failure };

struct Stop {
  StopKind kind = StopKind::Page;
  std::string label;               // the interpreter's current label, Shift-JIS, "*" included
  int line = 0;                    // the script line of the field read last
  std::vector<Press> presses;      // given since the stop before on this path
  std::vector<std::string> music;  // the music commands sent since the stop before
  platform::RasterImage picture;   // the window as shown, grey when it is all greys
};

enum class PathEnd {
  Ended,           // /exit or the end of the script
  MenuSeenBefore,  // a menu came back with the switches as before: the path would repeat
  ScriptError,     // the error screen, then A
  Failure,         // an uncaught failure: the monitor's message box
  TimedOut,        // ran too long without waiting for the player, or waited too long
  ScreenLimit,     // stopped at the limit of screens
};

// A menu where the path chose by its plan.
struct MenuChoice {
  std::size_t stop = 0;  // the stop that shows the menu
  int rows = 1;
  int chosen = 0;
};

struct PathRun {
  std::vector<Stop> stops;
  std::vector<MenuChoice> menus;
  PathEnd end = PathEnd::Ended;
  std::string failure;                   // the failure's message box, UTF-8
  std::string error_detail;              // the error screen's second line, Shift-JIS
  std::set<std::string> labels_reached;  // every label the interpreter was at, Shift-JIS
};

struct PathPlan {
  std::vector<Press> presses;  // given first, at whatever waits come
  // Once the presses are used up: the row chosen at the first, second, ... menu; the first row
  // at every menu after these, A at every other wait.
  std::vector<int> choices;
  std::size_t max_stops = 1000;
};

PathRun PlayPath(const std::filesystem::path& folder, const ReplayScript& script,
                 const PathPlan& plan);

}  // namespace kiv::author
