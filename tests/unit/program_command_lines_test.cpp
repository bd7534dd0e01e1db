// What the four programs answer to --version and --help before they do anything else, and the
// encoder's command line, which a build script may give a folder.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "author/check_command.h"
#include "author/replay_command.h"
#include "common/program_version.h"
#include "common/utf8_path.h"
#include "encoder/encoder_arguments.h"
#include "scenario/monitor_arguments.h"

namespace kiv {
namespace {

// A program's version line, of the form a manual-page tool reads: "NAME 1.2.3".
void ExpectVersionLine(const std::string& printed, std::string_view program) {
  EXPECT_TRUE(
      std::regex_match(printed, std::regex(std::string(program) + " [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << printed;
  EXPECT_EQ(printed, std::string(program) + " " + std::string(ReleaseVersion()) + "\n");
}

TEST(ProgramVersion, EachProgramPrintsItsNameAndTheOneVersion) {
  ExpectVersionLine(VersionLine("kiv_moni"), "kiv_moni");

  const std::vector<std::string_view> version = {"--version"};
  const auto check = author::ParseCheckArguments(version);
  ASSERT_TRUE(std::holds_alternative<author::CheckRun>(check));
  EXPECT_EQ(std::get<author::CheckRun>(check).exit_status, 0);
  ExpectVersionLine(std::get<author::CheckRun>(check).report, "kiv_check");

  const author::ReplayRun replay = author::RunReplayCommand(version);
  EXPECT_EQ(replay.exit_status, 0);
  ExpectVersionLine(replay.report, "kiv_replay");
}

// --version and --help stop the monitor and the encoder before they look for a script or a
// window, wherever they stand among the other arguments.
TEST(ProgramVersion, TheMonitorAndTheEncoderTakeItAmongOtherArguments) {
  for (const std::vector<std::string_view>& arguments :
       std::vector<std::vector<std::string_view>>{{"--version"}, {"story", "--version"}}) {
    std::string error;
    const auto monitor = scenario::ParseMonitorArguments(arguments, error);
    ASSERT_TRUE(monitor.has_value()) << error;
    EXPECT_TRUE(monitor->version);
    EXPECT_FALSE(monitor->help);
    const auto encoder = encoder::ParseEncoderArguments(arguments, error);
    ASSERT_TRUE(encoder.has_value()) << error;
    EXPECT_TRUE(encoder->version);
    EXPECT_FALSE(encoder->help);
  }
  std::string error;
  const std::vector<std::string_view> none;
  EXPECT_FALSE(scenario::ParseMonitorArguments(none, error)->version);
}

// help2man makes the manual pages of the package from --help: its first line is the usage.
TEST(ProgramHelp, EachStartsWithItsUsageAndNamesTheVersionOption) {
  const std::vector<std::string_view> help = {"--help"};
  const auto check = author::ParseCheckArguments(help);
  ASSERT_TRUE(std::holds_alternative<author::CheckRun>(check));
  const std::vector<std::pair<std::string, std::string_view>> texts = {
      {std::string(scenario::kMonitorHelp), "kiv_moni"},
      {std::string(encoder::kEncoderHelp), "txt2kvz"},
      {std::get<author::CheckRun>(check).report, "kiv_check"},
      {author::RunReplayCommand(help).report, "kiv_replay"},
  };
  for (const auto& [text, program] : texts) {
    EXPECT_TRUE(text.starts_with("Usage: " + std::string(program) + " ")) << text;
    EXPECT_NE(text.find("--version"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n")) << text;
  }
}

TEST(EncoderArguments, NoneIsTheProgramsFolderAndOneFolderMayBeGiven) {
  std::string error;
  const std::vector<std::string_view> none;
  const auto plain = encoder::ParseEncoderArguments(none, error);
  ASSERT_TRUE(plain.has_value());
  EXPECT_FALSE(plain->folder.has_value());
  EXPECT_FALSE(plain->help || plain->version);

  const std::vector<std::string_view> folder = {"作品"};
  const auto given = encoder::ParseEncoderArguments(folder, error);
  ASSERT_TRUE(given.has_value() && given->folder.has_value());
  EXPECT_EQ(Utf8FromPath(*given->folder), "作品");
  const std::vector<std::string_view> help = {"-h"};
  EXPECT_TRUE(encoder::ParseEncoderArguments(help, error)->help);
}

TEST(EncoderArguments, AWrongOneIsNamedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--folder"}, "unknown option \"--folder\""},
      {{"-x", "story"}, "unknown option \"-x\""},
      {{"one", "two"}, "one folder only: \"two\" is a second"},
      {{""}, "the folder's name is empty"},
  };
  for (const Case& each : cases) {
    std::string error;
    EXPECT_FALSE(encoder::ParseEncoderArguments(each.arguments, error).has_value()) << each.error;
    EXPECT_EQ(error, each.error);
  }
}

}  // namespace
}  // namespace kiv
