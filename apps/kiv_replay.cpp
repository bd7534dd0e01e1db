// The replay: plays a scenario without a window, at full speed, and writes the screen of every
// wait for the player as pictures, with an index and a contact sheet.

#include <cstdio>
#include <string_view>
#include <vector>

#include "author/replay_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const kiv::author::ReplayRun run = kiv::author::RunReplayCommand(arguments);
  std::fwrite(run.report.data(), 1, run.report.size(), run.exit_status == 2 ? stderr : stdout);
  return run.exit_status;
}
