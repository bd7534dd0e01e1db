#pragma once

// One path of a replay: the monitor's interpreter played on the headless handheld from the
// start, a press given wherever it waits for the player, and the screen taken at each of those
// waits, the moment the interpreter starts to poll the pad: what a player would see there.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "author/replay_loop.h"
#include "author/replay_state.h"
#include "author/script_walk.h"
#include "platform/platform.h"
#include "platform/png/png_image.h"
#include "scenario/pad_presses.h"

namespace kiv::author {

// The presses of a replay are those of the monitor's own language.
using scenario::HoldOf;
using scenario::Press;
using scenario::PressHold;

// What a replay needs to know of the script besides running it: which labels there are.
// Everything else (where the run waits, what a menu offers) it is told by the run itself.
class ReplayScript {
 public:
  explicit ReplayScript(ScriptWalk walk);

  // Every label field, Shift-JIS, in the order of the script, each text once.
  const std::vector<std::string_view>& Labels() const { return labels_; }

 private:
  ScriptWalk walk_;  // holds the script the labels are views into
  std::vector<std::string_view> labels_;
};

// Reads the script of `folder` by the monitor's own reader; nothing, with `error` saying why,
// when it cannot be read.
std::optional<ReplayScript> ReadReplayScript(const std::filesystem::path& folder,
                                             std::string& error);

enum class StopKind { Page, Menu, ErrorScreen, Notice, End, Failure };

struct Stop {
  StopKind kind = StopKind::Page;
  std::string label;  // the interpreter's current label, Shift-JIS, "*" included
  int line = 0;       // the script line of the field read last
  // Which wait of its label this is: 1 for the first since the run entered the label (by a
  // jump or reading on), 2 for the next, ... An inserted page shifts only the waits after it
  // under the same label, where a script line would shift every wait after it.
  std::size_t wait_in_label = 0;
  std::vector<int> switches_on;  // the switches on there, each 0 to 127
  std::vector<Press> presses;    // given since the stop before on this path
  // The music the scenario started ("play theme.mid", the file as found in the scenario's
  // folder) or stopped ("stop") since the stop before.
  std::vector<std::string> music;
  platform::RasterImage picture;  // the window as shown, grey when it is all greys
  // Exploring: the number of the state this stop's wait is, in the order states were found.
  std::optional<std::size_t> state;
  // A menu: its rows' texts (Shift-JIS), and the row the player chose, once the wait has ended.
  std::vector<std::string> menu_rows;
  std::optional<int> row_chosen;
  // With PathPlan::keep_states: the state of this stop's wait for the player, once the given
  // keys are used up.
  std::optional<WaitState> wait_state;
};

// The states an exploration has played, each numbered in the order they were found.
class StateBook {
 public:
  std::optional<std::size_t> Find(const WaitState& state) const;
  std::size_t Add(WaitState state);
  std::size_t Size() const { return numbers_.size(); }

 private:
  std::unordered_map<WaitState, std::size_t, WaitStateHash> numbers_;
};

enum class PathEnd {
  Ended,           // /exit or the end of the script
  MenuSeenBefore,  // a menu came back with the switches as before: the path would repeat
  Joined,          // exploring: it reached a state played before, and goes on as that did
  ScriptError,     // the error screen, then A
  Failure,         // an uncaught failure: the monitor's message box
  Looped,          // came back where it was, every switch as it was, without a wait between
  TimedOut,        // ran too long without waiting for the player, or waited too long
  StateLimit,      // stopped at the limit of screens (states, exploring)
};

// A menu where the path chose by its plan.
struct MenuChoice {
  int rows = 1;
  int chosen = 0;
  std::string chosen_text;  // Shift-JIS; empty in a menu without choices
  // The menu's stop in PathRun::stops; nothing where an earlier path took it.
  std::optional<std::size_t> stop;
};

struct PathRun {
  std::vector<Stop> stops;
  std::vector<MenuChoice> menus;
  PathEnd end = PathEnd::Ended;
  std::string failure;                   // the failure's message box, UTF-8
  std::string error_detail;              // the error screen's second line, Shift-JIS
  LoopLines loop;                        // the lines of the loop that ended the path
  std::set<std::string> labels_reached;  // every label the interpreter was at, Shift-JIS
  std::optional<std::size_t> joins;      // Joined: the state it reached
  std::vector<Press> presses_after;      // given after its last stop (Joined: on the way there)
};

struct PathPlan {
  std::vector<Press> presses;  // given first, at whatever waits come
  // Once the presses are used up: the row chosen at the first, second, ... menu; the first row
  // at every menu after these, A at every other wait.
  std::vector<int> choices;
  std::size_t max_stops = 1000;
  // Exploring: the states played so far. A path then takes no stop before its last planned
  // choice (that part was played by an earlier path) and, once its keys are used up, ends at
  // the first wait whose state is in the book; each new state it adds.
  StateBook* states = nullptr;
  bool keep_states = false;  // every stop keeps its state, to compare the states of two paths
  // Given each stop as soon as it is taken; the stop's picture is let go of once it has been
  // given, so a long path holds no pictures. Without it, every stop keeps its picture.
  std::function<void(const Stop& stop)> taken = nullptr;
};

PathRun PlayPath(const std::filesystem::path& folder, const PathPlan& plan);

}  // namespace kiv::author
