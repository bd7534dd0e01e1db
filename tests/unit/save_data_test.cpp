#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "reference_screen.h"
#include "scenario/failures.h"
#include "scenario/save_file.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::Key;
namespace fs = std::filesystem;

constexpr platform::Pixel kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555;

// The mask of the save file's format; saves of earlier runs depend on it.
constexpr unsigned kSaveMask = 0xA5;

// The file a save of these switches and this label must write.
std::string SaveFile(const std::set<int>& on, std::string_view label_utf8) {
  std::string text;
  for (int k = 0; k < 16; ++k) {
    unsigned byte = 0;
    for (int j = 0; j < 8; ++j) {
      if (on.contains(8 * k + j)) byte |= 1u << j;
    }
    text += " " + std::to_string(byte ^ kSaveMask) + " \r\n";
  }
  return text + Sjis(label_utf8) + "\r\n";
}

// A spread of switches over all 16 bytes, the first and the last included.
std::set<int> SwitchPattern() {
  std::set<int> on = {0, 127};
  for (int n = 0; n < 128; ++n) {
    if ((n * 37 + 11) % 5 < 2) on.insert(n);
  }
  return on;
}

std::vector<std::string> TurnOn(const std::set<int>& on) {
  std::vector<std::string> lines;
  for (int n : on) lines.push_back("/on," + std::to_string(n));
  return lines;
}

std::vector<std::string> Concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

void Press(ScenarioRun& run, std::uint64_t at, std::set<Key> keys) {
  run.platform.HoldKeys(at, at + 10, std::move(keys));
}
const std::set<Key> kSave = {Key::Ctrl, Key::Down};
const std::set<Key> kLoad = {Key::Ctrl, Key::Up};
const std::set<Key> kA = {Key::Z};

TEST(SaveData, WritesSeventeenLinesOfMaskedSwitchBytesAndTheLabel) {
  ScenarioRun run;
  run.WriteScript(
      ScriptLines({"*init", "/on,0", "/on,9", "*ｾｰﾌﾞ地点", "/msg", "save here\\n", "//", "/exit"}));
  Press(run, 100, kSave);
  run.platform.RequestCloseAt(1000);
  run.Run();
  EXPECT_EQ(run.exit_status, 0);
  // Byte 0 is 1 and byte 1 is 2 before masking; all the others hold the mask itself.
  std::string expected = " 164 \r\n 167 \r\n";
  for (int line = 3; line <= 16; ++line) expected += " 165 \r\n";
  expected += "*\xBE\xB0\xCC\xDE\x92\x6E\x93\x5F\r\n";
  EXPECT_EQ(run.folder.Read("kivdata.dat"), expected);
  EXPECT_EQ(expected, SaveFile({0, 9}, "*ｾｰﾌﾞ地点"));
  EXPECT_FALSE(fs::exists(run.folder.path() / "kivdata.dat.tmp"));
}

// The save shows its notice for two seconds and jumps back to the section's label, so every
// command after the label runs again and the message starts over.
TEST(SaveData, ShowsTheNoticeThenRunsTheSectionAgain) {
  const std::vector<std::string> script = {
      "*init", "/go,section", "*section", "/fill,1",   "/msg", "first\\n", "//",
      "/fill", "2",           "/msg",     "second\\n", "//",   "/exit"};
  struct Moment {
    std::uint64_t close_at;
    bool notice;
  };
  for (const Moment moment : {Moment{2150, true}, Moment{2300, false}}) {
    SCOPED_TRACE(moment.close_at);
    ScenarioRun run;
    run.WriteScript(ScriptLines(script));
    Press(run, 100, kA);
    Press(run, 200, kSave);
    run.platform.RequestCloseAt(moment.close_at);
    run.Run();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.platform.CloseDelivered());
    EXPECT_EQ(run.folder.Read("kivdata.dat"), SaveFile({}, "*section"));
    if (moment.notice) {
      EXPECT_TRUE(SameScreen(
          run, ReferenceScreen().Fill(2).Frame().Text(4, 57, "ﾃﾞｰﾀをｾｰﾌﾞしました｡"), "saved"));
    } else {
      EXPECT_TRUE(SameScreen(run, ReferenceScreen().Fill(1).Frame().Text(4, 57, "first").Prompt(),
                             "resaved"));
    }
  }
}

// Saved, changed, loaded and saved again in one run: the second save writes what the first
// did, so the load gave back every switch and the label.
TEST(SaveData, LoadGivesBackTheSavedSwitchesAndLabelInTheSameRun) {
  const std::set<int> on = SwitchPattern();
  ASSERT_TRUE(on.contains(0) && !on.contains(1));
  ScenarioRun run;
  run.WriteScript(ScriptLines(Concat({{"*init"},
                                      TurnOn(on),
                                      {"*page", "/msg", "page\\n", "//", "/off,0", "/on,1",
                                       "*later", "/msg", "later\\n", "//", "/exit"}})));
  Press(run, 100, kSave);   // notice until 2100, then the page again
  Press(run, 2200, kA);     // on to *later, with switches 0 and 1 changed
  Press(run, 2300, kLoad);  // notice until 4300, then *page
  Press(run, 4400, kSave);
  run.platform.RequestCloseAt(5000);
  run.Run();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_EQ(run.folder.Read("kivdata.dat"), SaveFile(on, "*page"));
}

TEST(SaveData, LoadInALaterRunGoesOnAfterTheSavedLabel) {
  const std::set<int> on = SwitchPattern();
  ScenarioRun first;
  first.WriteScript(
      ScriptLines(Concat({{"*init"}, TurnOn(on), {"*第二章", "/msg", "save\\n", "//", "/exit"}})));
  Press(first, 100, kSave);
  first.platform.RequestCloseAt(1000);
  first.Run();
  const std::string saved = first.folder.Read("kivdata.dat");
  ASSERT_EQ(saved, SaveFile(on, "*第二章"));

  // Another script where the label stands elsewhere; the load starts from zero switches.
  const std::vector<std::string> later_script = {"*init", "/msg",       "load\\n", "//",
                                                 "/exit", "*第二章",    "/fill",   "2",
                                                 "/msg",  "resumed\\n", "//",      "/exit"};
  for (const bool save_again : {false, true}) {
    SCOPED_TRACE(save_again ? "saved again" : "at the resumed page");
    ScenarioRun later;
    later.WriteScript(ScriptLines(later_script));
    later.folder.Write("kivdata.dat", saved);
    Press(later, 100, kLoad);  // notice until 2100
    if (save_again) Press(later, 2200, kSave);
    later.platform.RequestCloseAt(save_again ? 3000 : 2150);
    later.Run();
    EXPECT_EQ(later.exit_status, 0);
    EXPECT_TRUE(later.platform.MessageBoxes().empty());
    EXPECT_EQ(later.folder.Read("kivdata.dat"), saved);
    if (!save_again) {
      EXPECT_TRUE(SameScreen(
          later, ReferenceScreen().Fill(2).Frame().Text(4, 57, "resumed").Prompt(), "resumed"));
    }
  }
}

const std::vector<std::string> kLoadScript = {"*init",   "*ﾛｰﾄﾞ前", "/fill,1", "/msg",
                                              "load\\n", "//",      "/exit"};

TEST(LoadData, WithoutASaveShowsTheErrorScreenUntilA) {
  ScenarioRun run;
  run.WriteScript(ScriptLines(kLoadScript));
  Press(run, 100, kLoad);
  Press(run, 300, kA);
  run.platform.SetDeadline(20000);
  run.Run();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_FALSE(run.platform.CloseDelivered());
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_TRUE(
      SameScreen(run, ReferenceScreen().Fill(1).Frame().ErrorScreen("*ﾛｰﾄﾞ前", "ｾｰﾌﾞﾃﾞｰﾀｶﾞ ｱﾘﾏｾﾝ"),
                 "no-save"));
}

// Anything that is not a complete save ends the run with a warning box titled by the label,
// before any notice; the file is left as it is.
TEST(LoadData, ABrokenSaveEndsInAWarningBox) {
  const std::string good = SaveFile(SwitchPattern(), "*ﾛｰﾄﾞ前");
  const auto first_lines = [&](int count) {
    std::size_t end = 0;
    for (int line = 1; line <= count; ++line) end = good.find("\r\n", end) + 2;
    return good.substr(0, end);
  };
  const auto with_line = [&](int number, std::string_view text) {
    std::string file;
    std::size_t start = 0;
    for (int line = 1; line <= 17; ++line) {
      const std::size_t end = good.find("\r\n", start);
      file += (line == number ? std::string(text) : good.substr(start, end - start)) + "\r\n";
      start = end + 2;
    }
    return file;
  };
  struct BrokenCase {
    std::string name;
    std::string bytes;  // none: a folder in its place
    std::vector<std::string> told;
  };
  const std::vector<BrokenCase> cases = {
      {"an empty file", " ", {"ends after 0 of its 16"}},
      {"ten lines", first_lines(10), {"ends after 10 of its 16"}},
      {"sixteen lines, no label", first_lines(16), {"without the label"}},
      {"a number above 255", with_line(5, " 256 "), {"line 5", "\"256\"", "above 255"}},
      {"a huge number", with_line(6, "99999999999999999999"), {"line 6", "above 255"}},
      {"text", with_line(3, " abc "), {"line 3", "\"abc\"", "not a switch number"}},
      {"an empty line", with_line(2, ""), {"line 2: no switch number"}},
      {"a fraction", with_line(7, " 1.5 "), {"line 7", "\"1.5\"", "not a switch number"}},
      {"a sign", with_line(4, " -1 "), {"line 4", "not a switch number"}},
      {"two numbers on a line", with_line(8, " 1 2 "), {"line 8", "not a switch number"}},
      {"a folder", "", {"is a folder"}},
  };
  for (const BrokenCase& broken : cases) {
    SCOPED_TRACE(broken.name);
    ScenarioRun run;
    run.WriteScript(ScriptLines(kLoadScript));
    if (broken.bytes.empty()) {
      fs::create_directory(run.folder.path() / "kivdata.dat");
    } else {
      run.folder.Write("kivdata.dat", broken.bytes);
    }
    Press(run, 100, kLoad);
    run.platform.SetDeadline(20000);
    run.Run();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_FALSE(run.platform.TimedOut());
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    const auto& box = run.platform.MessageBoxes().front();
    EXPECT_EQ(box.title, "ｴﾗｰ:*ﾛｰﾄﾞ前");
    EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
    EXPECT_NE(box.text.find("kivdata.dat"), std::string::npos) << box.text;
    for (const std::string& part : broken.told) {
      EXPECT_NE(OnOneLine(box.text).find(part), std::string::npos) << box.text;
    }
    if (!broken.bytes.empty()) {
      EXPECT_EQ(run.folder.Read("kivdata.dat"), broken.bytes);
    }
    EXPECT_TRUE(
        SameScreen(run, ReferenceScreen().Fill(1).Frame().Text(4, 57, "load").Prompt(), "broken"));
  }
}

// The load itself succeeds: its notice shows for two seconds; then the jump finds no label.
TEST(LoadData, ASavedLabelTheScriptNoLongerHoldsEndsOnTheJumpsErrorScreen) {
  for (const bool at_notice : {true, false}) {
    SCOPED_TRACE(at_notice ? "at the notice" : "after the notice");
    ScenarioRun run;
    run.WriteScript(ScriptLines(kLoadScript));
    run.folder.Write("kivdata.dat", SaveFile({3}, "*消えた章"));
    Press(run, 100, kLoad);
    if (at_notice) {
      run.platform.RequestCloseAt(2050);
    } else {
      Press(run, 2300, kA);
    }
    run.platform.SetDeadline(20000);
    run.Run();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.platform.CloseDelivered(), at_notice);
    EXPECT_TRUE(run.platform.MessageBoxes().empty());
    if (at_notice) {
      EXPECT_TRUE(SameScreen(
          run, ReferenceScreen().Fill(1).Frame().Text(4, 57, "ﾃﾞｰﾀをﾛｰﾄﾞしました｡"), "loaded"));
    } else {
      EXPECT_TRUE(SameScreen(
          run, ReferenceScreen().Fill(1).Frame().ErrorScreen("*消えた章", "*消えた章ｶﾞ ｱﾘﾏｾﾝ"),
          "gone"));
    }
  }
}

TEST(SaveData, ASaveThatCannotBeWrittenEndsTheRunAndKeepsTheOldSave) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/msg", "save\\n", "//", "/exit"}));
  const std::string old_save = SaveFile({5, 6}, "*old");
  run.folder.Write("kivdata.dat", old_save);
  // The new file cannot be made where it has to go.
  fs::create_directory(run.folder.path() / "kivdata.dat.tmp");
  run.folder.Write("kivdata.dat.tmp/keep", "x");
  Press(run, 100, kSave);
  run.platform.SetDeadline(20000);
  run.Run();
  EXPECT_NE(run.exit_status, 0);
  ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
  const auto& box = run.platform.MessageBoxes().front();
  EXPECT_EQ(box.icon, platform::MessageIcon::Error);
  EXPECT_NE(OnOneLine(box.text).find("cannot be saved"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find((run.folder.path() / "kivdata.dat.tmp").string()), std::string::npos)
      << box.text;
  EXPECT_EQ(run.folder.Read("kivdata.dat"), old_save);
  EXPECT_EQ(run.folder.Read("kivdata.dat.tmp/keep"), "x");
}

// Writes beyond this many bytes fail (as on a full disk) while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    // The failed write reports EFBIG instead of ending the process.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
  void (*old_handler_)(int) = SIG_DFL;
};

TEST(SaveFile, AWriteThatFailsHalfWayLeavesTheOldFile) {
  TempFolder folder;
  folder.Write("kivdata.dat", "old save");
  const fs::path file = folder.path() / "kivdata.dat";
  {
    FileSizeLimit limit(1000);
    EXPECT_THROW(scenario::ReplaceFileContents(file, std::string(4096, 'n')),
                 scenario::ScenarioFailure);
  }
  EXPECT_EQ(folder.Read("kivdata.dat"), "old save");
  EXPECT_FALSE(fs::exists(folder.path() / "kivdata.dat.tmp"));
}

TEST(SaveFile, ALeftoverOfAnEarlierAttemptIsReplacedNotWrittenThrough) {
  TempFolder folder;
  folder.Write("kivdata.dat", "old save");
  folder.Write("elsewhere", "not a save");
  fs::create_symlink(folder.path() / "elsewhere", folder.path() / "kivdata.dat.tmp");
  scenario::ReplaceFileContents(folder.path() / "kivdata.dat", "new save");
  EXPECT_EQ(folder.Read("kivdata.dat"), "new save");
  EXPECT_FALSE(fs::is_symlink(folder.path() / "kivdata.dat"));
  EXPECT_EQ(folder.Read("elsewhere"), "not a save");
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "kivdata.dat.tmp")));
}

}  // namespace
}  // namespace kiv::testing
