#pragma once

// kiv_check's logic: reads a scenario folder once and finds every mistake it can prove, each
// with its line, by the monitor's own rules (the field reader, the command table, the number
// rule, the file-name mapping, the picture loader, the MIDI reader, the text layout).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "author/diagnostics.h"
#include "author/media_checks.h"
#include "author/script_walk.h"

namespace kiv::author {

struct CheckResult {
  std::optional<std::string> unreadable;  // why the script cannot be read at all
  std::vector<Diagnostic> diagnostics;    // in the order of the lines
  ScriptWalk walk;                        // the script as the command loop meets it

  int Errors() const;
  int Warnings() const;
};

CheckResult CheckScenario(const std::filesystem::path& folder, const MidiReader& midi);

}  // namespace kiv::author
