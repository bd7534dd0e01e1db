#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "reference_screen.h"
#include "scenario/failures.h"
#include "scenario_harness.h"
#if !defined(_WIN32)
#include "special_files.h"
#endif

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

// Labels the script can only hold in double quotes, and labels whose bytes look special: each
// is saved in one run and loaded in the next, and the load must land on the same label. The
// label line is held as the file must carry it.
TEST(SaveData, EveryLabelASaveCanHoldLoadsBackWhole) {
  struct LabelCase {
    std::string name;
    std::string definition;  // the label's field in the script (UTF-8)
    std::string jump;        // the argument of /go that reaches it
    std::string saved_line;  // line 17 of the save, Shift-JIS bytes
  };
  const std::vector<LabelCase> cases = {
      {"a comma", "\"*forest, night\"", "\"forest, night\"", "\"*forest, night\""},
      {"a trailing blank", "\"*lake \"", "\"lake \"", "\"*lake \""},
      {"a trailing tab", "\"*lake\t\"", "\"lake\t\"", "\"*lake\t\""},
      {"a blank after the star", "\"* gate\"", "\" gate\"", "* gate"},
      {"trail bytes 0x5C", "*表示ソ", "表示ソ", "*\x95\x5C\x8E\xA6\x83\x5C"},
      {"quote characters", "*say\"hi\"", "say\"hi\"", "*say\"hi\""},
  };
  for (const LabelCase& label : cases) {
    SCOPED_TRACE(label.name);
    const std::string script =
        ScriptLines({"*init", "/msg", "start\\n", "//", "/go", label.jump, label.definition,
                     "/fill", "2", "/msg", "here\\n", "//", "/exit"});
    ScenarioRun first;
    first.WriteScript(script);
    Press(first, 100, kA);     // on to the label's page
    Press(first, 200, kSave);  // saved there
    first.platform.RequestCloseAt(1000);
    first.Run();
    EXPECT_EQ(first.exit_status, 0);
    EXPECT_TRUE(first.platform.MessageBoxes().empty());
    const std::string saved = first.folder.Read("kivdata.dat");
    EXPECT_EQ(saved.substr(saved.size() - label.saved_line.size() - 2), label.saved_line + "\r\n");

    ScenarioRun later;
    later.WriteScript(script);
    later.folder.Write("kivdata.dat", saved);
    Press(later, 100, kLoad);  // from the first page straight to the saved label
    later.platform.RequestCloseAt(2150);
    later.platform.SetDeadline(20000);
    later.Run();
    EXPECT_TRUE(later.platform.CloseDelivered());
    EXPECT_TRUE(later.platform.MessageBoxes().empty());
    EXPECT_TRUE(SameScreen(later, ReferenceScreen().Fill(2).Frame().Text(4, 57, "here").Prompt(),
                           "loaded"));
  }
}

// The numbers of a hand-edited save follow the reading rule, not the layout SaveData writes:
// each ends at a blank, a comma or a line end, so several may stand on one line.
TEST(LoadData, NumbersMayStandSeveralToALine) {
  const std::string written = SaveFile(SwitchPattern(), "*ﾛｰﾄﾞ前");
  std::vector<std::string> numbers;
  for (std::size_t start = 0; numbers.size() < 16;) {
    const std::size_t end = written.find("\r\n", start);
    numbers.push_back(written.substr(start + 1, end - start - 2));
    start = end + 2;
  }
  std::string one_line, with_commas, tabs_and_lines;
  for (std::size_t k = 0; k < 16; ++k) {
    one_line += numbers[k] + " ";
    with_commas += numbers[k] + (k % 4 == 3 ? "\n" : ",");
    tabs_and_lines += "\t" + numbers[k] + (k % 2 ? "\r" : "\t");
  }
  for (const std::string& numbers_part :
       {one_line + "\r\n", with_commas, tabs_and_lines, one_line}) {
    SCOPED_TRACE(numbers_part);
    ScenarioRun run;
    run.WriteScript(ScriptLines(kLoadScript));
    run.folder.Write("kivdata.dat", numbers_part + Sjis("*ﾛｰﾄﾞ前") + "\r\n");
    Press(run, 100, kLoad);
    Press(run, 2200, kSave);  // the loaded state written back in SaveData's own layout
    run.platform.RequestCloseAt(3000);
    run.Run();
    EXPECT_TRUE(run.platform.MessageBoxes().empty());
    EXPECT_EQ(run.folder.Read("kivdata.dat"), written);
  }
}

TEST(LoadData, WithoutASaveShowsTheErrorScreenUntilA) {
  ScenarioRun run;
  run.WriteScript(ScriptLines(kLoadScript));
  Press(run, 100, kLoad);
  Press(run, 300, kA);
  run.platform.SetDeadline(20000);
  run.Run();
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_FALSE(run.platform.CloseDelivered());
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_TRUE(
      SameScreen(run, ReferenceScreen().Fill(1).Frame().ErrorScreen("*ﾛｰﾄﾞ前", "ｾｰﾌﾞﾃﾞｰﾀｶﾞ ｱﾘﾏｾﾝ"),
                 "no-save"));
  // The line of the page whose wait asked for the load.
  EXPECT_EQ(run.platform.ErrorLines(),
            std::vector<std::string>{"kiv_sce.txt:5: error: ｴﾗｰ!(*ﾛｰﾄﾞ前) ｾｰﾌﾞﾃﾞｰﾀｶﾞ ｱﾘﾏｾﾝ"});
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
      {"a number and text on a line",
       with_line(8, " 1 x "),
       {"line 8", "\"x\"", "not a switch number"}},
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
    EXPECT_EQ(run.exit_status, 1);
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
    EXPECT_EQ(run.exit_status, at_notice ? 0 : 1);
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
  struct Obstacle {
    std::string name;
    std::function<void(const fs::path&)> set_up;
    std::string told;
  };
  const std::vector<Obstacle> obstacles = {
      // The new file cannot be made where it has to go.
      {"a folder in the new file's place",
       [](const fs::path& folder) {
         fs::create_directory(folder / "kivdata.dat.tmp");
         std::ofstream(folder / "kivdata.dat.tmp" / "keep") << "x";
       },
       (fs::path("kivdata.dat.tmp")).string()},
      // The player made the save read-only to keep a checkpoint.
      {"a read-only save",
       [](const fs::path& folder) {
         fs::permissions(folder / "kivdata.dat",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "read-only"},
  };
  for (const Obstacle& obstacle : obstacles) {
    SCOPED_TRACE(obstacle.name);
    ScenarioRun run;
    run.WriteScript(ScriptLines({"*init", "/msg", "save\\n", "//", "/exit"}));
    const std::string old_save = SaveFile({5, 6}, "*old");
    run.folder.Write("kivdata.dat", old_save);
    obstacle.set_up(run.folder.path());
    const auto old_permissions = fs::status(run.folder.path() / "kivdata.dat").permissions();
    Press(run, 100, kSave);
    run.platform.SetDeadline(20000);
    run.Run();
    EXPECT_EQ(run.exit_status, 1);
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    const auto& box = run.platform.MessageBoxes().front();
    EXPECT_EQ(box.icon, platform::MessageIcon::Error);
    const std::string text = OnOneLine(box.text);
    EXPECT_NE(text.find("cannot be saved"), std::string::npos) << box.text;
    EXPECT_NE(text.find(obstacle.told), std::string::npos) << box.text;
    EXPECT_NE(text.find("kivdata.dat has not been changed"), std::string::npos) << box.text;
    EXPECT_EQ(run.folder.Read("kivdata.dat"), old_save);
    EXPECT_EQ(fs::status(run.folder.path() / "kivdata.dat").permissions(), old_permissions);
  }
}

#if !defined(_WIN32)
// A save kept elsewhere through a link is replaced where the link leads, and the link stays;
// the replaced file keeps the permissions its owner gave it. (Making a link takes a privilege
// on Windows; the replacement's own tests follow links there.)
TEST(SaveData, ASaveReachedThroughALinkIsReplacedWhereItLeads) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "*here", "/msg", "save\\n", "//", "/exit"}));
  fs::create_directory(run.folder.path() / "saves");
  run.folder.Write("saves/slot.dat", SaveFile({}, "*old"));
  fs::permissions(run.folder.path() / "saves/slot.dat",
                  fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("saves/slot.dat", run.folder.path() / "kivdata.dat");
  Press(run, 100, kSave);
  run.platform.RequestCloseAt(1000);
  run.Run();
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_TRUE(fs::is_symlink(run.folder.path() / "kivdata.dat"));
  EXPECT_EQ(run.folder.Read("saves/slot.dat"), SaveFile({}, "*here"));
  EXPECT_EQ(fs::status(run.folder.path() / "saves/slot.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(run.folder.path() / "saves/slot.dat.tmp"));
}
#endif  // !defined(_WIN32)

#if !defined(_WIN32)
// A link planted under the save's name that leads to what is no save (a device, a named pipe)
// or to nothing: the save is refused as any save that cannot be written, and nothing is made
// or replaced where the link leads.
TEST(SaveData, ALinkThatLeadsToNoFileIsRefusedAndNothingIsMadeWhereItPoints) {
  TempFolder elsewhere;
  NamedPipe pipe(elsewhere.path() / "pipe");
  const fs::path gone = elsewhere.path() / "gone";
  for (const auto& [link_to, told] : std::vector<std::pair<fs::path, std::string>>{
           {pipe.path(), "which is a named pipe, not a file"}, {gone, "which does not exist"}}) {
    SCOPED_TRACE(told);
    ScenarioRun run;
    run.WriteScript(ScriptLines({"*init", "/msg", "save\\n", "//", "/exit"}));
    fs::create_symlink(link_to, run.folder.path() / "kivdata.dat");
    Press(run, 100, kSave);
    run.platform.SetDeadline(20000);
    run.Run();
    EXPECT_EQ(run.exit_status, 1);
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    const std::string text = OnOneLine(run.platform.MessageBoxes().front().text);
    EXPECT_NE(text.find("cannot be saved"), std::string::npos) << text;
    EXPECT_NE(text.find("it is a link to " + link_to.string() + ", " + told), std::string::npos)
        << text;
    EXPECT_NE(text.find("kivdata.dat has not been changed"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_symlink(run.folder.path() / "kivdata.dat"));
  }
  EXPECT_TRUE(pipe.StillAPipe());
  EXPECT_FALSE(pipe.KeptAReaderWaiting());
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(elsewhere.path()), {}),
            std::vector<fs::path>{pipe.path()});
}

// A save that is no file: a named pipe would keep the load waiting for a writer, a device
// read on for ever. The load's warning box names it at once, and nothing has changed.
TEST(LoadData, ASaveThatIsNoFileEndsInTheWarningBoxAtOnce) {
  for (const bool pipe_save : {true, false}) {
    SCOPED_TRACE(pipe_save ? "a named pipe" : "a link to a device");
    ScenarioRun run;
    run.WriteScript(ScriptLines(kLoadScript));
    std::optional<NamedPipe> pipe;
    if (pipe_save) {
      pipe.emplace(run.folder.path() / "kivdata.dat");
    } else {
      fs::create_symlink("/dev/null", run.folder.path() / "kivdata.dat");
    }
    Press(run, 100, kLoad);
    run.platform.SetDeadline(20000);
    run.Run();
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_FALSE(run.platform.TimedOut());
    ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
    const auto& box = run.platform.MessageBoxes().front();
    EXPECT_EQ(box.title, "ｴﾗｰ:*ﾛｰﾄﾞ前");
    EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
    const std::string told =
        pipe_save ? "it is a named pipe, not a file" : "it is a device, not a file";
    EXPECT_NE(OnOneLine(box.text).find("kivdata.dat cannot be opened: " + told), std::string::npos)
        << box.text;
    EXPECT_TRUE(
        SameScreen(run, ReferenceScreen().Fill(1).Frame().Text(4, 57, "load").Prompt(), "no file"));
    if (pipe) {
      EXPECT_TRUE(pipe->StillAPipe());
      EXPECT_FALSE(pipe->KeptAReaderWaiting());
    }
  }
}
#endif  // !defined(_WIN32)

}  // namespace
}  // namespace kiv::testing
