#include "scenario/command_table.h"

#include <algorithm>

#include "scenario/module1.h"

namespace kiv::scenario {

namespace {

using enum Argument;

constexpr std::array kTable = {
    CommandEntry{"/exit", Command::Exit, &Module1::DoExit},
    CommandEntry{"/msg", Command::Msg, &Module1::DoMsg, Fields::MessageText},
    CommandEntry{"/pic", Command::Pic, &Module1::DoPic, Fields::Fixed, {PictureName}, 1},
    CommandEntry{"/bgm", Command::Bgm, &Module1::DoBgm, Fields::Fixed, {MusicName}, 1},
    CommandEntry{"/!", Command::StopBgm, &Module1::DoStopBgm},
    CommandEntry{"/go", Command::Go, &Module1::DoGo, Fields::Fixed, {Label}, 1},
    CommandEntry{"/delay", Command::Delay, &Module1::DoDelay, Fields::Fixed, {Milliseconds}, 1},
    CommandEntry{"/sel", Command::Sel, &Module1::SelectMenu, Fields::MenuChoices},
    CommandEntry{"/on", Command::On, &Module1::DoOn, Fields::Fixed, {SwitchNumber}, 1},
    CommandEntry{"/off", Command::Off, &Module1::DoOff, Fields::Fixed, {SwitchNumber}, 1},
    CommandEntry{"/if",
                 Command::If,
                 &Module1::BranchOnSwitch,
                 Fields::Fixed,
                 {SwitchNumber, BranchLabel, BranchLabel},
                 3},
    CommandEntry{"/iff",
                 Command::Iff,
                 &Module1::BranchOnSwitch,
                 Fields::Fixed,
                 {SwitchNumber, BranchLabel, BranchLabel},
                 3},
    CommandEntry{"/fill", Command::Fill, &Module1::DoFill, Fields::Fixed, {Colour}, 1},
};

}  // namespace

std::span<const CommandEntry> CommandTable() {
  return kTable;
}

// FindCommand compares second bytes: every word has one.
static_assert(std::all_of(kTable.begin(), kTable.end(),
                          [](const CommandEntry& entry) { return entry.word.size() >= 2; }));

const CommandEntry* FindCommand(std::string_view field) {
  // Every command word starts with "/": most fields are told apart by their first byte.
  if (field.empty() || field.front() != '/') return nullptr;
  // Then by length and second byte, which tell every word of the table apart, before the
  // bytes are compared: the checker looks up every field it meets.
  for (const CommandEntry& entry : kTable) {
    if (entry.word.size() == field.size() && entry.word[1] == field[1] && entry.word == field) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace kiv::scenario
