// The scenario checker: reports every mistake it can prove in a scenario folder, one line each,
// before anyone plays it. Run in a terminal it prints; started from a desktop with no terminal
// (double-clicked) it also shows the report in a message box. With --watch it prints a fresh
// report on every save until Ctrl+C, and shows no box.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "author/check_command.h"
#include "author/check_watch.h"
#include "common/command_line.h"
#include "console_interrupt.h"
#include "kiv_check_report.h"
#include "platform/file_replace.h"
#include "platform/midi_file.h"

int main(int argc, char** argv) {
  kiv::platform::FailWritesPastFileSizeLimit();
  const std::vector<std::string> given = kiv::Utf8Arguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const auto parsed = kiv::author::ParseCheckArguments(arguments);
  // --help and --version are asked from a terminal: printed, never a box.
  if (const auto* answer = std::get_if<kiv::author::CheckRun>(&parsed);
      answer && answer->exit_status == 0) {
    kiv::apps::PrintCheckReport(answer->report);
    return 0;
  }
  if (const auto* options = std::get_if<kiv::author::CheckOptions>(&parsed);
      options && options->watch) {
    kiv::apps::ConsoleInterrupt interrupt;
    const kiv::author::WatchHooks hooks{
        [](std::string_view report) { kiv::apps::PrintCheckReport(std::string(report)); },
        [&interrupt](std::chrono::milliseconds time) { return interrupt.WaitFor(time); }};
    return kiv::author::WatchAndCheck(*options, kiv::platform::MidiFileTicks, hooks);
  }
  const kiv::author::CheckRun run =
      kiv::author::RunCheckCommand(arguments, kiv::platform::MidiFileTicks);
  kiv::apps::DeliverCheckReport(run.report, run.exit_status == 0);
  return run.exit_status;
}
