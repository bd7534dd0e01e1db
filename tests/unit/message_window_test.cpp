#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "reference_screen.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::Key;

// A run of "/msg" over a grey screen: the message's fields one per line, then "//" and the end.
// Each press of A lasts 10 ms, one every 100 ms from 100 ms on.
void RunMessage(ScenarioRun& run, const std::vector<std::string>& body, int presses = 0) {
  std::vector<std::string> lines = {"*init", "/fill", "1", "/msg"};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), {"//", "/exit"});
  run.WriteScript(ScriptLines(lines));
  for (int press = 1; press <= presses; ++press) {
    run.platform.HoldKeys(100 * press, 100 * press + 10, {Key::Z});
  }
  run.platform.SetDeadline(20000);
  run.Run();
}

struct Placed {
  int x, y;
  std::string text;
};

struct LayoutCase {
  std::string name;
  std::vector<std::string> body;  // script lines between "/msg" and "//"
  int presses;
  std::vector<Placed> expected;
  bool prompt;
};

TEST(MessageWindow, PlacesTextByTheRowsBreaksCutsAndEscapes) {
  // Shift-JIS characters whose second byte is the backslash's code.
  ASSERT_EQ(Sjis("表"), "\x95\x5C");
  ASSERT_EQ(Sjis("構"), "\x8D\x5C");

  const std::vector<LayoutCase> cases = {
      {"empty message", {}, 0, {}, false},
      {"30 half-width from row 57",
       {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "next"},
       0,
       {{4, 57, "ABCDEFGHIJKLMNOPQRSTUVW"}, {4, 67, "XYZ0123"}, {4, 77, "next"}},
       false},
      {"25 half-width on row 77",
       {"a", "b", "ABCDEFGHIJKLMNOPQRSTUVWXY"},
       0,
       {{4, 57, "a"}, {4, 67, "b"}, {4, 77, "ABCDEFGHIJKLMNOPQRST"}},
       false},
      {"full-width rows",
       {"あいうえおかきくけこさしす", "たちつてとなにぬねのは"},
       0,
       {{4, 57, "あいうえおかきくけこさし"}, {4, 67, "す"}, {4, 77, "たちつてとなにぬねの"}},
       false},
      {"mixed widths at the right edge and at the cut",
       {"ABCDEFGHIJKLMNOPQRSTUVあB", "ABCDEFGHIJKLMNOPQRSあい"},
       0,
       {{4, 57, "ABCDEFGHIJKLMNOPQRSTUVあ"}, {4, 67, "B"}, {4, 77, "ABCDEFGHIJKLMNOPQRSあ"}},
       false},
      {"a field ending in \\c", {"gone", "also gone\\c", "top"}, 0, {{4, 57, "top"}}, false},
      {"text after \\c", {"gone\\ckept", "below"}, 0, {{4, 57, "kept"}, {4, 67, "below"}}, false},
      {"\\n\\c is a page break", {"page one\\n\\c", "page two"}, 1, {{4, 57, "page two"}}, false},
      {"\\c\\n clears, waits, then goes on a row down",
       {"gone", "x\\c\\n", "next"},
       1,
       {{4, 67, "next"}},
       true},
      {"empty fields after \\c", {"gone\\c", "", "", "top"}, 0, {{4, 57, "top"}}, false},
      {"an empty field moves a row down",
       {"one", "", "three"},
       0,
       {{4, 57, "one"}, {4, 77, "three"}},
       false},
      {"the prompt stays after A",
       {"あいう\\n", "next"},
       1,
       {{4, 57, "あいう"}, {4, 67, "next"}},
       true},
      {"a comma line is two fields", {"one,two"}, 0, {{4, 57, "one"}, {4, 67, "two"}}, false},
      {"the same line in quotes is one", {"\"one,two\""}, 0, {{4, 57, "one,two"}}, false},
      {"backslashes that start no escape",
       {"a\\b\\N\\C\\", "\\"},
       0,
       {{4, 57, "a\\b\\N\\C\\"}, {4, 67, "\\"}},
       false},
      {"two-byte characters are no backslash", {"表n構c"}, 0, {{4, 57, "表n構c"}}, false},
  };
  for (const LayoutCase& layout : cases) {
    SCOPED_TRACE(layout.name);
    ScenarioRun run;
    RunMessage(run, layout.body, layout.presses);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_FALSE(run.platform.TimedOut());
    EXPECT_TRUE(run.platform.MessageBoxes().empty());
    ReferenceScreen expected;
    expected.Fill(1).Frame();
    for (const Placed& placed : layout.expected) expected.Text(placed.x, placed.y, placed.text);
    if (layout.prompt) expected.Prompt();
    EXPECT_TRUE(SameScreen(run, expected, "layout"));
  }
}

TEST(MessageWindow, RefreshesOncePerFieldNotPerCharacter) {
  ScenarioRun run;
  RunMessage(run, {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"});
  EXPECT_EQ(run.exit_status, 0);
  // Start-up, the fill, the frame and three fields: far fewer than the 60 characters.
  EXPECT_LE(run.platform.PresentCount(), 8);
}

TEST(MessageWindow, PageWaitNeedsEveryKeyReleasedThenA) {
  struct Hold {
    std::uint64_t from, until;
    std::set<Key> keys;
  };
  struct WaitCase {
    std::string name;
    std::vector<Hold> holds;
    bool moves_on;
  };
  const std::vector<WaitCase> cases = {
      {"A held from before the page", {{0, 300, {Key::Z}}}, false},
      {"A held from before, released, pressed again",
       {{0, 300, {Key::Z}}, {400, 410, {Key::Z}}},
       true},
      {"A pressed while another key is still held",
       {{0, 300, {Key::Left}}, {100, 110, {Key::Z}}},
       false},
      {"another key alone", {{100, 110, {Key::X}}}, false},
  };
  for (const WaitCase& wait : cases) {
    SCOPED_TRACE(wait.name);
    ScenarioRun run;
    for (const Hold& hold : wait.holds) run.platform.HoldKeys(hold.from, hold.until, hold.keys);
    run.platform.RequestCloseAt(1000);
    RunMessage(run, {"one\\n", "two"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.platform.CloseDelivered(), !wait.moves_on);
    ReferenceScreen expected;
    expected.Fill(1).Frame().Text(4, 57, "one").Prompt();
    if (wait.moves_on) expected.Text(4, 67, "two");
    EXPECT_TRUE(SameScreen(run, expected, "page-wait"));
  }
}

// At a page wait exactly Ctrl+Down saves and exactly Ctrl+Up loads, at once; the rest of the
// message is not drawn. Other sets with Ctrl are ignored; A is tested first.
TEST(MessageWindow, PageWaitTakesExactlyTheSaveAndLoadCombinations) {
  enum class Outcome { Saved, Loaded, StillWaiting, MovedOn };
  struct ComboCase {
    std::set<Key> keys;
    int bits;
    Outcome outcome;
  };
  const std::vector<ComboCase> cases = {
      {{Key::Ctrl, Key::Down}, 68, Outcome::Saved},
      {{Key::Ctrl, Key::Up}, 65, Outcome::Loaded},
      {{Key::Ctrl, Key::Down, Key::Left}, 70, Outcome::StillWaiting},
      {{Key::Ctrl}, 64, Outcome::StillWaiting},
      {{Key::Down}, 4, Outcome::StillWaiting},
      {{Key::Ctrl, Key::Up, Key::Down}, 69, Outcome::StillWaiting},
      {{Key::Ctrl, Key::Down, Key::Z}, 100, Outcome::MovedOn},
  };
  for (const ComboCase& combo : cases) {
    SCOPED_TRACE("pad " + std::to_string(combo.bits));
    ScenarioRun run;
    run.platform.HoldKeys(100, 110, combo.keys);
    // During the two seconds of a notice, and long after any other press.
    run.platform.RequestCloseAt(1000);
    RunMessage(run, {"one\\n", "two"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(run.platform.MessageBoxes().empty());
    EXPECT_EQ(std::filesystem::exists(run.folder.path() / "kivdata.dat"),
              combo.outcome == Outcome::Saved);

    ReferenceScreen expected;
    expected.Fill(1).Frame();
    switch (combo.outcome) {
      case Outcome::Saved:
        expected.Text(4, 57, "ﾃﾞｰﾀをｾｰﾌﾞしました｡");
        break;
      case Outcome::Loaded:  // there is no save to load
        expected.ErrorScreen("*init", "ｾｰﾌﾞﾃﾞｰﾀｶﾞ ｱﾘﾏｾﾝ");
        break;
      case Outcome::StillWaiting:
        expected.Text(4, 57, "one").Prompt();
        break;
      case Outcome::MovedOn:
        expected.Text(4, 57, "one").Prompt().Text(4, 67, "two");
        break;
    }
    EXPECT_TRUE(SameScreen(run, expected, "combination"));
  }
}

// Fields go on past the last row: they are not drawn, the frame and the picture above it stay
// whole, a page wait still shows its prompt and "\c" brings the text back to the top row.
TEST(MessageWindow, TextPastTheLastRowIsDroppedWithoutFailing) {
  std::vector<std::string> body;
  for (int n = 1; n <= 60; ++n) body.push_back("line " + std::to_string(n) + " of a page");
  body.push_back("ABCDEFGHIJKLMNOPQRSTUVWXYZあいうえおかきくけこさしすせそ\\n");
  body.push_back("\\cback on top");
  body.push_back("and below");

  ScenarioRun waiting;
  waiting.platform.RequestCloseAt(50);
  RunMessage(waiting, body);
  EXPECT_EQ(waiting.exit_status, 0);
  EXPECT_TRUE(waiting.platform.CloseDelivered());
  ReferenceScreen at_the_wait;
  at_the_wait.Fill(1)
      .Frame()
      .Text(4, 57, "line 1 of a page")
      .Text(4, 67, "line 2 of a page")
      .Text(4, 77, "line 3 of a page")
      .Prompt();
  EXPECT_TRUE(SameScreen(waiting, at_the_wait, "long-message-wait"));

  ScenarioRun paged;
  RunMessage(paged, body, 1);
  EXPECT_EQ(paged.exit_status, 0);
  EXPECT_FALSE(paged.platform.TimedOut());
  EXPECT_TRUE(paged.platform.MessageBoxes().empty());
  ReferenceScreen after_the_clear;
  after_the_clear.Fill(1).Frame().Text(4, 57, "back on top").Text(4, 67, "and below");
  EXPECT_TRUE(SameScreen(paged, after_the_clear, "long-message-clear"));
}

// A message never fails on its own text: bytes that are no character of the code page are
// printed as they come, and the message goes on.
TEST(MessageWindow, BrokenBytesDoNotStopTheMessage) {
  ScenarioRun run;
  run.WriteScript("*init\r\n/fill\r\n1\r\n/msg\r\nA\x81\r\n\xFF\xFE\\\r\nend\r\n//\r\n");
  run.Run();
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  ReferenceScreen expected;
  expected.Fill(1).Frame().Bytes(4, 57, "A\x81").Bytes(4, 67, "\xFF\xFE\\").Text(4, 77, "end");
  EXPECT_TRUE(SameScreen(run, expected, "broken-bytes"));
}

}  // namespace
}  // namespace kiv::testing
