// The replay: plays a scenario without a window, at full speed, and writes the screen of every
// wait for the player as pictures, with an index and a contact sheet.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "author/replay_command.h"
#include "common/command_line.h"
#include "platform/file_replace.h"

int main(int argc, char** argv) {
  kiv::platform::FailWritesPastFileSizeLimit();
  const std::vector<std::string> given = kiv::Utf8Arguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  kiv::PrintUtf8ToConsole();
  const kiv::author::ReplayRun run = kiv::author::RunReplayCommand(arguments);
  std::fwrite(run.report.data(), 1, run.report.size(), run.exit_status == 2 ? stderr : stdout);
  return run.exit_status;
}
