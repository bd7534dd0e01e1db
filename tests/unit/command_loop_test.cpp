#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "common/utf8_path.h"
#include "handheld/pad.h"
#include "scenario_harness.h"
#if !defined(_WIN32)
#include "special_files.h"
#endif

namespace kiv::testing {
namespace {

using platform::Key;

constexpr platform::Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                          kBlack = 0x000000;

TEST(CommandLoop, FillPaintsTheWholeScreenAndExitEndsCleanly) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/fill", "2", "/exit", "/fill", "3"}));
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.platform.WindowTitle(), "Orvane Duvix Monitor");
  EXPECT_TRUE(run.platform.WindowShown());
  for (int y : {0, 43, 87}) {
    for (int x : {0, 64, 127}) EXPECT_EQ(run.Logical(x, y), kDarkGrey);
  }
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
}

TEST(CommandLoop, FillColoursFollowTheNumberRule) {
  const std::vector<std::pair<std::string, platform::Pixel>> cases = {
      {"0", kWhite},  {"1", kLightGrey}, {"2", kDarkGrey},   {"3", kBlack},   {"4", kWhite},
      {"-1", kWhite}, {"text", kWhite},  {"2.5", kDarkGrey}, {"3.5", kWhite}, {"1.5", kDarkGrey}};
  for (const auto& [field, colour] : cases) {
    ScenarioRun run;
    run.WriteScript(ScriptLines({"*init", "/fill", "3", "/fill", field}));
    EXPECT_EQ(run.Run(), 0) << field;
    EXPECT_EQ(run.Logical(10, 10), colour) << field;
  }
}

TEST(CommandLoop, DelayWaitsOnlyForPositiveCounts) {
  struct Case {
    std::string field;
    std::uint64_t waited;
  };
  for (const Case& c : {Case{"250", 250}, Case{"0", 0}, Case{"-5", 0}, Case{"text", 0},
                        Case{"1.5", 2}, Case{"2.5", 2}}) {
    ScenarioRun run;
    run.WriteScript(ScriptLines({"*init", "/delay", c.field}));
    EXPECT_EQ(run.Run(), 0) << c.field;
    EXPECT_EQ(run.platform.Clock().Elapsed(), c.waited) << c.field;
  }
}

TEST(CommandLoop, ClosingTheWindowDuringADelayEndsTheProgramAtOnce) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/delay", "100000", "/fill", "3"}));
  run.platform.RequestCloseAt(1200);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.platform.CloseDelivered());
  EXPECT_EQ(run.platform.Clock().Elapsed(), 1200u);
  EXPECT_EQ(run.Logical(0, 0), kWhite);  // nothing after the delay ran
  EXPECT_EQ(run.platform.HeadlessMusic().Commands(),
            (std::vector<std::string>{"stop midifile ", "close midifile"}));
}

TEST(CommandLoop, JumpsReachTheFirstFieldThatReadsTheLabel) {
  ScenarioRun run;
  // The first "*target" is an argument of /go, standing before the label line; a jump stops at
  // it all the same, and a label that stands twice is found at its first place.
  run.WriteScript(ScriptLines({"/go", "*target", "/fill", "1", "/exit", "*init", "/go", "target",
                               "*target", "/fill", "2"}));
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Logical(5, 5), kLightGrey);
}

TEST(CommandLoop, UnknownWordsAndCommandsInOtherCaseAreIgnored) {
  ScenarioRun run;
  run.WriteScript(
      ScriptLines({"*init", "/FILL", "3", "/fil", "3", "stray text", "/Exit", "/fill", "1"}));
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Logical(5, 5), kLightGrey);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
}

TEST(CommandLoop, MusicCommandsFindTheAuthorsFileAndTheTimerRestartsIt) {
  ScenarioRun run;
  run.folder.Write("Theme.mid", "MThd");
  std::filesystem::create_directory(run.folder.path() / u8"音楽");
  run.folder.Write("音楽/曲.mid", "MThd");
  auto& device = run.platform.HeadlessMusic();
  device.SetMusicLength(1500);
  // Written on Windows: other letter case, "\" between folders.
  run.WriteScript(ScriptLines({"*init", "/bgm", "THEME", "/delay", "3100", "/!", "/delay", "3000",
                               "/bgm", "音楽\\曲", "/delay", "100"}));
  EXPECT_EQ(run.Run(), 0);
  // The device is asked for the files by their UTF-8 paths.
  const std::string theme = Utf8FromPath(run.folder.path() / "Theme.mid");
  const std::string song = Utf8FromPath(run.folder.path() / u8"音楽" / u8"曲.mid");
  const std::vector<std::string> expected = {
      "stop midifile ", "close midifile", "open \"" + theme + "\" type sequencer alias midifile",
      "play midifile from 0",
      // ticks at 1000 (playing), 2000 (ended: restart), 3000 (playing)
      "status midifile mode", "status midifile mode", "play midifile from 0",
      "status midifile mode",
      // "/!" stops it and the timer; nothing ticks during the next 3 s
      "stop midifile ", "close midifile",
      // "/bgm" after "/!" plays again
      "stop midifile ", "close midifile", "open \"" + song + "\" type sequencer alias midifile",
      "play midifile from 0",
      // the end of the program stops the music
      "stop midifile ", "close midifile"};
  EXPECT_EQ(device.Commands(), expected);
  EXPECT_EQ(device.PlayCount(), 3);
}

// The music's name is the author's text, never parsed on its way to the device: a name in
// double quotes is one file on Linux, and on Windows, where no file has such a name, one the
// device refuses, silence and no message. Either way the record names the music asked for.
TEST(CommandLoop, AMusicNamedWithDoubleQuotesIsOneFile) {
  ScenarioRun run;
  const std::string name = "say \"hi\" alias x wait";
#if !defined(_WIN32)
  run.folder.Write(name + ".mid", "MThd");
#endif
  run.WriteScript(ScriptLines({"*init", "/bgm", name, "/delay", "1100"}));
  EXPECT_EQ(run.Run(), 0);
  const auto& device = run.platform.HeadlessMusic();
  ASSERT_GE(device.Commands().size(), 4u);
  EXPECT_EQ(device.Commands()[2], "open \"" + Utf8FromPath(run.folder.path() / (name + ".mid")) +
                                      "\" type sequencer alias midifile");
#if defined(_WIN32)
  EXPECT_EQ(device.PlayCount(), 0);
#else
  EXPECT_EQ(device.PlayCount(), 1);
#endif
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
}

struct FailureCase {
  const char* name;
  std::string script;  // Shift-JIS; empty name of the file when `write_script` is false
  bool write_script;
  std::string text_part;  // part of the message box's text
};

class UncaughtFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(UncaughtFailure, EndsWithAMessageBoxAndAFailureStatus) {
  ScenarioRun run;
  if (GetParam().write_script) run.WriteScript(GetParam().script);
  run.platform.SetDeadline(60000);
  EXPECT_NE(run.Run(), 0);
  EXPECT_FALSE(run.platform.TimedOut());
  ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
  const auto& box = run.platform.MessageBoxes()[0];
  EXPECT_EQ(box.icon, platform::MessageIcon::Error);
  EXPECT_NE(OnOneLine(box.text).find(GetParam().text_part), std::string::npos) << box.text;
  EXPECT_EQ(run.platform.Clock().Elapsed(), 0u);  // no wait for a key
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UncaughtFailure,
    ::testing::Values(
        FailureCase{"NoScript", "", false, "kiv_sce.txt"},
        FailureCase{"NothingAfterInit", ScriptLines({"*init"}), true, "after the end"},
        FailureCase{"NothingAfterInitButEmptyLines", ScriptLines({"/exit", "*init", "", ""}), true,
                    "after the end"},
        FailureCase{"GoAsLastField", ScriptLines({"*init", "/fill", "1", "/go"}), true, "line 4"},
        FailureCase{"MessageWithoutItsEnd", ScriptLines({"*init", "/msg", "text"}), true,
                    "after the end"},
        FailureCase{"MenuWithoutItsEnd", ScriptLines({"*init", "/sel", "a", "one", "//"}), true,
                    "after the end"},
        FailureCase{"FillOverflow", ScriptLines({"*init", "/fill", "32768"}), true, "Overflow"},
        FailureCase{"DelayOverflow", ScriptLines({"*init", "/delay", "3e9"}), true, "32-bit"}),
    [](const auto& info) { return std::string(info.param.name); });

// A script that is no file: a named pipe would keep the monitor waiting for a writer with its
// window already shown, a zero device would fill the memory. The failure box names it at
// once, before anything is drawn or waited for.
TEST(CommandLoop, AScriptThatIsNoFileEndsAtOnceInTheFailureBoxNamingWhatItIs) {
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path&)> make;
    std::string told;
  };
  const std::vector<Case> cases = {
    {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
     "a folder, not a file"},
#if !defined(_WIN32)
    {"a named pipe", {}, "a named pipe, not a file"},
    {"a link to a device",
     [](const auto& file) { std::filesystem::create_symlink("/dev/null", file); },
     "a device, not a file"},
    {"a socket", [](const auto& file) { MakeSocket(file); }, "a socket, not a file"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenarioRun run;
    const std::filesystem::path script = run.folder.path() / "kiv_sce.txt";
#if !defined(_WIN32)
    std::optional<NamedPipe> pipe;
    if (!c.make) pipe.emplace(script);
#endif
    if (c.make) c.make(script);
    run.platform.SetDeadline(60000);
    EXPECT_EQ(run.Run(), 1);
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    const auto& box = run.platform.MessageBoxes()[0];
    EXPECT_EQ(box.icon, platform::MessageIcon::Error);
    EXPECT_NE(OnOneLine(box.text).find(Utf8FromPath(script) + " cannot be opened: it is " + c.told),
              std::string::npos)
        << box.text;
    EXPECT_EQ(run.platform.Clock().Elapsed(), 0u);
#if !defined(_WIN32)
    if (pipe) {
      EXPECT_FALSE(pipe->KeptAReaderWaiting());
    }
#endif
  }
}

TEST(CommandLoop, AFailureQuotesAHugeFieldByItsStartAndSaysHowMuchWasLeftOut) {
  // A label of 3000 bytes passed in sequence, then a number of 3000 digits that overflows.
  const std::string label = "*" + std::string(2999, 'L');
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", label, "/delay", std::string(3000, '9')}));
  EXPECT_NE(run.Run(), 0);
  ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
  EXPECT_EQ(OnOneLine(run.platform.MessageBoxes()[0].text),
            OnOneLine("Overflow: the number \"" + std::string(200, '9') +
                      "... (and 2800 more bytes)\" does not fit in a 32-bit number (-2147483648 "
                      "to 2147483647).\n\nkiv_sce.txt, line 4 (label *" +
                      std::string(199, 'L') + "... (and 2800 more bytes))"));
}

TEST(CommandLoop, TheLastCommandEndsTheProgramWithoutAMessage) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/fill", "3", "", ""}));
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Logical(0, 0), kBlack);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
}

}  // namespace
}  // namespace kiv::testing
