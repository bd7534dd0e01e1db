#include "scenario/command_table.h"

namespace kiv::scenario {

namespace {

using enum Argument;

constexpr std::array kTable = {
    CommandEntry{"/exit", Command::Exit},
    CommandEntry{"/msg", Command::Msg, Fields::MessageText},
    CommandEntry{"/pic", Command::Pic, Fields::Fixed, {PictureName}, 1},
    CommandEntry{"/bgm", Command::Bgm, Fields::Fixed, {MusicName}, 1},
    CommandEntry{"/!", Command::StopBgm},
    CommandEntry{"/go", Command::Go, Fields::Fixed, {Label}, 1},
    CommandEntry{"/delay", Command::Delay, Fields::Fixed, {Milliseconds}, 1},
    CommandEntry{"/sel", Command::Sel, Fields::MenuChoices},
    CommandEntry{"/on", Command::On, Fields::Fixed, {SwitchNumber}, 1},
    CommandEntry{"/off", Command::Off, Fields::Fixed, {SwitchNumber}, 1},
    CommandEntry{"/if", Command::If, Fields::Fixed, {SwitchNumber, BranchLabel, BranchLabel}, 3},
    CommandEntry{"/iff", Command::Iff, Fields::Fixed, {SwitchNumber, BranchLabel, BranchLabel}, 3},
    CommandEntry{"/fill", Command::Fill, Fields::Fixed, {Colour}, 1},
};

}  // namespace

std::span<const CommandEntry> CommandTable() {
  return kTable;
}

const CommandEntry* FindCommand(std::string_view field) {
  // Every command word starts with "/": most fields are told apart by their first byte.
  if (field.empty() || field.front() != '/') return nullptr;
  for (const CommandEntry& entry : kTable) {
    if (entry.word == field) return &entry;
  }
  return nullptr;
}

}  // namespace kiv::scenario
