#pragma once

// The monitor's command line: where to start (--at, --switches), which presses to play unseen
// first (--keys), and which folder to play. With no argument, as from a double-click, the run is
// the program's own folder from "*init".

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "scenario/monitor.h"

namespace kiv::scenario {

// Shown through Tr, in the user's language.
inline constexpr std::string_view kMonitorUsage =
    TrMark("usage: kiv_moni [--at LABEL] [--switches N,N,...] [--keys \"A A Down A\"] [FOLDER]");

struct MonitorArguments {
  MonitorSession session;                       // its note left to the program
  std::optional<std::filesystem::path> folder;  // nothing: the program's own
  bool help = false;                            // --help: the usage, and nothing played
};

// The arguments after the program's name, UTF-8. Nothing, with `error` saying what is wrong in
// one line, for arguments the monitor does not take.
std::optional<MonitorArguments> ParseMonitorArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

}  // namespace kiv::scenario
