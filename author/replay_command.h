#pragma once

// The command line of kiv_replay:
//   kiv_replay [FOLDER] [--keys "A A Down A"] [--explore] [--max-states N] [--zoom N]
//              [--compare OLD_DIR] [--out DIR]
// Plays the scenario on the headless handheld and writes every stop's screen, the index and
// the contact sheet. The exit status is 0 when every path ended normally, 1 when one did not,
// a limit cut the replay short or a screen differs from OLD_DIR's, 2 when the command line or
// the script cannot be used.

#include <span>
#include <string>
#include <string_view>

namespace kiv::author {

struct ReplayRun {
  int exit_status = 0;
  std::string report;  // UTF-8, for the terminal
};

ReplayRun RunReplayCommand(std::span<const std::string_view> arguments);

}  // namespace kiv::author
