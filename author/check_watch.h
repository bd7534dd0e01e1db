#pragma once

// `kiv_check --watch`: the check made again each time the script is saved, for an editor's
// build task or a terminal beside the editor. The script's stamp (the time it was written,
// its size) is looked at once a second, with a sleep between looks; as the monitor's reload on
// save does, a new stamp is acted on only when the next look finds it again, so a save that an
// editor writes in two steps is checked once, whole. Each fresh report follows a line of its
// own that holds no "FILE:LINE:", so editors take it for no finding. Ctrl+C ends the watch.

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "author/check_command.h"
#include "platform/file_stamp.h"

namespace kiv::author {

// Tells a settled save from the stamps that successive looks find.
class SavedScript {
 public:
  // `checked`: the script as it stood when it was last read for a check.
  explicit SavedScript(std::optional<platform::FileStamp> checked) : checked_(checked) {}

  // One look; true when the script has changed since it was checked and this look finds the
  // same new stamp as the one before: check it again (it then counts as checked). While there
  // is no script (an editor that removes the old file before it writes the new one), nothing
  // is to be checked.
  bool Look(std::optional<platform::FileStamp> stamp);

 private:
  std::optional<platform::FileStamp> checked_;
  std::optional<platform::FileStamp> changed_;  // a new stamp the last look found, unconfirmed
};

inline constexpr std::chrono::milliseconds kWatchLookInterval{1000};

struct WatchHooks {
  std::function<void(std::string_view)> print;  // a report, at once (flushed)
  // Sleeps up to the time given; true once Ctrl+C has come.
  std::function<bool(std::chrono::milliseconds)> wait;
};

// The line in front of each report after the first.
std::string WatchSeparator(std::string_view script_name);

// Checks, then checks again on each settled save until `wait` says Ctrl+C came; returns 0.
int WatchAndCheck(const CheckOptions& options, const MidiReader& midi, const WatchHooks& hooks);

}  // namespace kiv::author
