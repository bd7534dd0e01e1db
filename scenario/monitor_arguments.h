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

// --help: the usage, what the monitor plays, and its options; shown through Tr.
inline constexpr std::string_view kMonitorHelp = TrMark(
    "Usage: kiv_moni [--at LABEL] [--switches N,N,...] [--keys \"A A Down A\"] [FOLDER]\n"
    "Plays the scenario kiv_sce.txt in a window that imitates the handheld: the one in FOLDER,\n"
    "else the one beside the program, else the one in the current folder.\n"
    "  --at LABEL          start at LABEL instead of *init\n"
    "  --switches N,N,...  turn those switches (0 to 127) on first\n"
    "  --keys \"...\"        play those presses unseen first (A Up Down Left Right X Save Load)\n"
    "  --help              show this help\n"
    "  --version           show the version\n");

struct MonitorArguments {
  MonitorSession session;                       // its note left to the program
  std::optional<std::filesystem::path> folder;  // nothing: the program's own
  bool help = false;                            // --help: the usage, and nothing played
  bool version = false;                         // --version: the version, and nothing played
};

// The arguments after the program's name, UTF-8. Nothing, with `error` saying what is wrong in
// one line, for arguments the monitor does not take.
std::optional<MonitorArguments> ParseMonitorArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

}  // namespace kiv::scenario
