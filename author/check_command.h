#pragma once

// The command line of kiv_check: `kiv_check [FOLDER] [--graph FILE.dot] [--watch]`. The report goes
// to standard output as lines "FILE:LINE: error|warning: text" and a count; the exit status is 0
// without errors, 1 with one, 2 when the script (or the command line) cannot be used.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "author/media_checks.h"
#include "author/scenario_checker.h"

namespace kiv::author {

struct CheckRun {
  int exit_status = 0;
  std::string report;  // UTF-8, one finding a line, then the count
};

// What a command line asks for.
struct CheckOptions {
  std::optional<std::string> folder;  // UTF-8; the current folder when none
  std::optional<std::string> graph;   // where to write the map
  bool watch = false;                 // check again on every save (check_watch.h)
};

// The options; or, for --help or a command line that cannot be used, the run it makes at once.
std::variant<CheckOptions, CheckRun> ParseCheckArguments(
    std::span<const std::string_view> arguments);

// The scenario folder, and the script as the report names it.
std::filesystem::path FolderOf(const CheckOptions& options);
std::string ScriptNameOf(const CheckOptions& options);

// One check as the options ask for it (the map written too); a check that runs out of memory
// is a report of its own, with status 2.
CheckRun CheckOnce(const CheckOptions& options, const MidiReader& midi);

// The command line parsed and checked once (--watch aside: the program's loop does that).
CheckRun RunCheckCommand(std::span<const std::string_view> arguments, const MidiReader& midi);

// The report of a result: its findings under `script_name`, then "N errors, M warnings".
std::string FormatReport(const CheckResult& result, std::string_view script_name);

}  // namespace kiv::author
