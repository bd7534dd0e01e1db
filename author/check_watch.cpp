/*
 * Checks once, then polls the script's file stamp and checks again when a changed stamp has held
 * for two looks in a row.
 */
#include "author/check_watch.h"

#include <string>

#include "common/messages.h"
#include "scenario/module1.h"

namespace kiv::author {

bool SavedScript::Look(std::optional<platform::FileStamp> stamp) {
  // A missing file, or a return to the checked stamp, drops the pending change.
  if (!stamp || stamp == checked_) {
    changed_.reset();
    return false;
  }
  // With A checked, looks finding B, C, C return false, false, true: each new stamp restarts the
  // wait.
  if (stamp != changed_) {
    changed_ = stamp;
    return false;
  }
  checked_ = stamp;
  changed_.reset();
  return true;
}

std::string WatchSeparator(std::string_view script_name) {
  return TrFormat("---- {1} was saved; checked again ----\n", script_name);
}

int WatchAndCheck(const CheckOptions& options, const MidiReader& midi, const WatchHooks& hooks) {
  const std::filesystem::path script = FolderOf(options) / scenario::kScriptFileName;
  // Taken before the script is read, so that a save made during the check is not missed.
  SavedScript saved(platform::StampOf(script));
  hooks.print(CheckOnce(options, midi).report);
  while (!hooks.wait(kWatchLookInterval)) {
    if (!saved.Look(platform::StampOf(script))) continue;
    hooks.print(WatchSeparator(ScriptNameOf(options)) + CheckOnce(options, midi).report);
  }
  return 0;
}

}  // namespace kiv::author
