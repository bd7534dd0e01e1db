#pragma once

// The command words of the script in the order the command loop compares them, with the
// interpreter's handler of each and the argument fields it reads after it. The command loop
// runs the handler its row names, and the scenario checker walks the script by the same rows,
// so the two always agree on which field is a command and which is an argument, and a command
// is added in one place.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kiv::scenario {

class Module1;

// A command's handler: called right after its command word, it reads its own argument fields.
using CommandHandler = void (Module1::*)();

// Which command a row is, for the tools that treat some commands apart (the checker's jumps).
enum class Command { Exit, Msg, Pic, Bgm, StopBgm, Go, Delay, Sel, On, Off, If, Iff, Fill };

// What one argument field of a command is taken as.
enum class Argument {
  Label,         // a label name written without its "*"
  BranchLabel,   // a label name without "*", or "//" for no jump
  SwitchNumber,  // a 16-bit number, 0 to 127
  Milliseconds,  // a 32-bit number
  Colour,        // a 16-bit number; outside 0 to 3 it is taken as 0
  PictureName,   // a file name without ".bmp"
  MusicName,     // a file name without ".mid"
};

// How the fields after a command word are laid out.
enum class Fields {
  Fixed,        // exactly the arguments listed
  MessageText,  // text fields up to a field "//"
  MenuChoices,  // pairs of choice text and label; a text "//" ends them, after three pairs none
};

struct CommandEntry {
  std::string_view word;
  Command command;
  CommandHandler handler;
  Fields fields = Fields::Fixed;
  std::array<Argument, 3> arguments{};
  int argument_count = 0;

  std::span<const Argument> Arguments() const {
    return {arguments.data(), std::size_t(argument_count)};
  }
};

// The table in the order of comparison; words are compared exactly, letter case included.
std::span<const CommandEntry> CommandTable();

// The entry whose word equals the field, or nullptr for a field that is no command word.
const CommandEntry* FindCommand(std::string_view field);

}  // namespace kiv::scenario
