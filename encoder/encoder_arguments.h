#pragma once

// The encoder's command line. Started with none, as from a double-click, it encodes the script
// beside the program (or in the current folder, for an installed encoder); a build script may
// name the scenario folder instead, or ask for the version or the help.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/messages.h"

namespace kiv::encoder {

// --help: shown through Tr, in the user's language.
inline constexpr std::string_view kEncoderHelp = TrMark(
    "Usage: txt2kvz [FOLDER]\n"
    "Encodes kiv_sce.txt into kiv_sce.kvz, the scrambled script the handheld loads: the one in\n"
    "FOLDER, else the one beside the program, else the one in the current folder.\n"
    "  --help     show this help\n"
    "  --version  show the version\n");

// The one line of a wrong command line, after what is wrong; shown through Tr.
inline constexpr std::string_view kEncoderUsage =
    TrMark("usage: txt2kvz [--help] [--version] [FOLDER]");

struct EncoderArguments {
  std::optional<std::filesystem::path> folder;  // nothing: the program's own, or the current
  bool help = false;
  bool version = false;
};

// The arguments after the program's name, UTF-8. Nothing, with `error` saying what is wrong in
// one line, for arguments the encoder does not take.
std::optional<EncoderArguments> ParseEncoderArguments(std::span<const std::string_view> arguments,
                                                      std::string& error);

}  // namespace kiv::encoder
