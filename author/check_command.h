#pragma once

// The command line of kiv_check: `kiv_check [FOLDER] [--graph FILE.dot]`. The report goes to
// standard output as lines "FILE:LINE: error|warning: text" and a count; the exit status is 0
// without errors, 1 with one, 2 when the script (or the command line) cannot be used.

#include <span>
#include <string>
#include <string_view>

#include "author/media_checks.h"
#include "author/scenario_checker.h"

namespace kiv::author {

struct CheckRun {
  int exit_status = 0;
  std::string report;  // UTF-8, one finding a line, then the count
};

CheckRun RunCheckCommand(std::span<const std::string_view> arguments, const MidiReader& midi);

// The report of a result: its findings under `script_name`, then "N errors, M warnings".
std::string FormatReport(const CheckResult& result, std::string_view script_name);

}  // namespace kiv::author
