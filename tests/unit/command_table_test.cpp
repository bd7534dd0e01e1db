#include "scenario/command_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

using scenario::Argument;
using scenario::Command;
using scenario::CommandEntry;
using scenario::Fields;

constexpr platform::Pixel kBlack = 0x000000;

// A field the interpreter takes for an argument of this kind without failing.
std::string FieldFor(Argument argument) {
  switch (argument) {
    case Argument::Label:
    case Argument::BranchLabel:
      return "target";
    case Argument::SwitchNumber:
      return "1";
    case Argument::Milliseconds:
    case Argument::Colour:
      return "0";
    case Argument::PictureName:
      return "picture";
    case Argument::MusicName:
      return "music";
  }
  return "";
}

bool Jumps(const CommandEntry& entry) {
  for (const Argument argument : entry.Arguments()) {
    if (argument == Argument::Label || argument == Argument::BranchLabel) return true;
  }
  return false;
}

// Runs the command with its first `given` argument fields. A command that jumps finds "*target"
// in front of "*init", which paints the screen black; any other given all its fields is followed
// by a "/fill 3" that does so, which runs only when the command read no more than its own.
int RunWithArguments(const CommandEntry& entry, int given, platform::Pixel* corner) {
  std::vector<std::string> lines;
  if (Jumps(entry)) lines = {"*target", "/fill", "3", "/exit"};
  lines.push_back("*init");
  lines.push_back(std::string(entry.word));
  for (int k = 0; k < given; ++k) lines.push_back(FieldFor(entry.arguments[std::size_t(k)]));
  if (!Jumps(entry) && given == entry.argument_count) lines.insert(lines.end(), {"/fill", "3"});
  ScenarioRun run;
  run.WriteScript(ScriptLines(lines));
  const std::vector<std::uint32_t> white(128 * 88, 0xFFFFFF);
  run.folder.Write("picture.bmp", tools::EncodeBmp(128, 88, white));
  run.platform.SetDeadline(10000);
  const int status = run.Run();
  *corner = run.Logical(0, 0);
  return status;
}

// The checker walks scripts by the table, so the table must say what the interpreter does:
// each command reads exactly the argument fields listed, no fewer (it fails at the end of the
// script without them) and no more (the next field is still a command).
TEST(CommandTable, EveryCommandReadsExactlyTheArgumentFieldsTheTableLists) {
  for (const CommandEntry& entry : scenario::CommandTable()) {
    if (entry.fields != Fields::Fixed || entry.command == Command::Exit) continue;
    const std::string word(entry.word);
    platform::Pixel corner = 0;
    EXPECT_EQ(RunWithArguments(entry, entry.argument_count, &corner), 0) << word;
    EXPECT_EQ(corner, kBlack) << word;
    if (entry.argument_count > 0) {
      EXPECT_EQ(RunWithArguments(entry, entry.argument_count - 1, &corner), 1) << word;
    }
  }
}

TEST(CommandTable, WordsAreFoundExactlyAndInTheLoopsOrder) {
  std::vector<std::string> words;
  for (const CommandEntry& entry : scenario::CommandTable()) words.emplace_back(entry.word);
  EXPECT_EQ(words, (std::vector<std::string>{"/exit", "/msg", "/pic", "/bgm", "/!", "/go", "/delay",
                                             "/sel", "/on", "/off", "/if", "/iff", "/fill"}));
  EXPECT_EQ(scenario::FindCommand("/GO"), nullptr);
  EXPECT_EQ(scenario::FindCommand("/go "), nullptr);
  EXPECT_EQ(scenario::FindCommand("*go"), nullptr);
  ASSERT_NE(scenario::FindCommand("/iff"), nullptr);
  EXPECT_EQ(scenario::FindCommand("/iff")->command, Command::Iff);
}

}  // namespace
}  // namespace kiv::testing
