#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "reference_screen.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::Key;

constexpr platform::Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                          kBlack = 0x000000;

// The menu's timing on the virtual clock, when no key is held as it opens: the release wait
// samples the pad once (t = 1); then every poll samples A, samples the direction one
// millisecond later and waits 70 ms.
constexpr std::uint64_t kPollLength = 72;
constexpr std::uint64_t PollAt(int poll, std::uint64_t released_at = 1) {
  return released_at + 1 + kPollLength * std::uint64_t(poll - 1);
}

// Holds keys over both samples of one poll and no other sample.
void PressInPoll(ScenarioRun& run, int poll, std::set<Key> keys, std::uint64_t released_at = 1) {
  const std::uint64_t at = PollAt(poll, released_at);
  run.platform.HoldKeys(at, at + 2, std::move(keys));
}

// The choices' labels stand in front of "*init"; each paints the screen in its own grey, so
// the colour of the top of the screen tells which label A reached (white: none, the menu is
// still there).
const std::vector<std::string> kTargets = {
    "*x", "/fill", "1", "/exit", "*y", "/fill", "2", "/exit", "*z", "/fill", "3", "/exit", "*init"};
const std::vector<platform::Pixel> kTargetColour = {kLightGrey, kDarkGrey, kBlack};
const std::vector<std::string> kTexts = {"北へ行く", "南へ行く", "ｷｬﾝｾﾙ"};

// A menu of `count` choices, labelled x, y and z in order, that is the last thing in the
// script. A shorter list ends with "//" and the label z, which is read but never offered; so
// reaching z from a menu of one or two choices, or reading past the menu, shows at once.
std::string MenuScript(int count) {
  std::vector<std::string> lines = kTargets;
  lines.push_back("/sel");
  const std::vector<std::string> labels = {"x", "y", "z"};
  for (int j = 0; j < count; ++j) {
    lines.push_back(kTexts[j]);
    lines.push_back(labels[j]);
  }
  if (count < 3) {
    lines.push_back("//");
    lines.push_back("z");
  }
  return ScriptLines(lines);
}

// Draws into `screen` the message frame and a menu of these texts whose cursor stood on each
// of `rows` in turn.
ReferenceScreen& MenuPicture(ReferenceScreen& screen, const std::vector<std::string>& texts,
                             const std::vector<int>& rows) {
  screen.Frame();
  for (std::size_t j = 0; j < texts.size(); ++j) screen.Text(14, int(57 + 10 * j), texts[j]);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) screen.Text(4, 57 + 10 * rows[i - 1], "  ");
    screen.Text(4, 57 + 10 * rows[i], "●");
  }
  return screen;
}

struct MoveCase {
  const char* name;
  int count;
  std::vector<std::set<Key>> polls;  // the keys pressed in polls 1, 2, ...
  int row;                           // where the cursor then stands
  int target;                        // the label A then reaches: 0 x, 1 y, 2 z
};

void PrintTo(const MoveCase& move, std::ostream* out) {
  *out << move.name;
}

class MenuMoves : public ::testing::TestWithParam<MoveCase> {};

// Each case runs twice: once closed after the moves, to see the menu, and once with A pressed
// after them, to see which label the marked row leads to.
TEST_P(MenuMoves, DrawTheCursorAndReachTheMarkedLabel) {
  const MoveCase& move = GetParam();
  const int polls = int(move.polls.size());
  {
    ScenarioRun run;
    run.WriteScript(MenuScript(move.count));
    for (int poll = 1; poll <= polls; ++poll) PressInPoll(run, poll, move.polls[poll - 1]);
    run.platform.RequestCloseAt(PollAt(std::max(polls, 1)) + 30);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(run.platform.CloseDelivered());
    std::vector<int> rows = {0};
    if (move.row != 0) rows.push_back(move.row);
    const std::vector<std::string> texts(kTexts.begin(), kTexts.begin() + move.count);
    ReferenceScreen expected;
    EXPECT_TRUE(
        SameScreen(run, MenuPicture(expected, texts, rows), std::string("menu-") + move.name));
  }
  for (Key a : {Key::Z, Key::C}) {
    ScenarioRun run;
    run.WriteScript(MenuScript(move.count));
    for (int poll = 1; poll <= polls; ++poll) PressInPoll(run, poll, move.polls[poll - 1]);
    PressInPoll(run, polls + 1, {a});
    run.platform.SetDeadline(10'000);
    EXPECT_EQ(run.Run(), 0) << move.name;
    EXPECT_FALSE(run.platform.TimedOut()) << move.name;
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << move.name;
    EXPECT_EQ(run.Logical(10, 10), kTargetColour[move.target]) << move.name;
    // A chose in the poll after the moves, at once.
    EXPECT_EQ(run.platform.Clock().Elapsed(), PollAt(polls + 1)) << move.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuMoves,
    ::testing::Values(
        // Three choices; nothing after the third pair is read (it ends the script).
        MoveCase{"ThreeFirst", 3, {}, 0, 0}, MoveCase{"ThreeDown", 3, {{Key::Down}}, 1, 1},
        MoveCase{"ThreeDownDown", 3, {{Key::Down}, {Key::Down}}, 2, 2},
        MoveCase{"ThreeDownOnLastWraps", 3, {{Key::Down}, {Key::Down}, {Key::Down}}, 0, 0},
        MoveCase{"ThreeUpOnFirstWraps", 3, {{Key::Up}}, 2, 2},
        MoveCase{"ThreeUpFromLast", 3, {{Key::Up}, {Key::Up}}, 1, 1},
        MoveCase{"UpAndDownTogetherGoDown", 3, {{Key::Up, Key::Down}}, 1, 1},
        MoveCase{"OtherKeysDoNotMove", 3, {{Key::Left}, {Key::Right, Key::X}}, 0, 0},
        // Two choices: the third row stays empty and the label after "//" is never reached.
        MoveCase{"TwoDown", 2, {{Key::Down}}, 1, 1},
        MoveCase{"TwoDownOnLastWraps", 2, {{Key::Down}, {Key::Down}}, 0, 0},
        MoveCase{"TwoUpOnFirstWraps", 2, {{Key::Up}}, 1, 1},
        // One choice: Up and Down redraw the cursor on the same row.
        MoveCase{"OneDown", 1, {{Key::Down}}, 0, 0}, MoveCase{"OneUp", 1, {{Key::Up}}, 0, 0},
        // No choice: the cursor stays on the first row whatever is pressed, and A reaches the
        // label read after "//".
        MoveCase{"NoneFirst", 0, {}, 0, 2}, MoveCase{"NoneDown", 0, {{Key::Down}}, 0, 2},
        MoveCase{"NoneUp", 0, {{Key::Up}, {Key::Up, Key::Down}}, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Menu, AIsTakenBeforeTheDirectionOfTheSamePoll) {
  ScenarioRun run;
  run.WriteScript(MenuScript(3));
  PressInPoll(run, 1, {Key::Down});
  PressInPoll(run, 2, {Key::Z, Key::Down});
  run.platform.SetDeadline(10'000);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Logical(10, 10), kDarkGrey);  // y, the row marked before this poll
}

TEST(Menu, HeldDownMovesOneRowPerPoll) {
  for (int polls = 1; polls <= 4; ++polls) {
    ScenarioRun run;
    run.WriteScript(MenuScript(3));
    run.platform.HoldKeys(PollAt(1), PollAt(polls) + 2, {Key::Down});
    run.platform.RequestCloseAt(PollAt(polls) + 60);
    EXPECT_EQ(run.Run(), 0);
    ReferenceScreen expected;
    EXPECT_TRUE(SameScreen(run, MenuPicture(expected, kTexts, {0, polls % 3}),
                           "menu-held" + std::to_string(polls)));
  }
}

// A tap of 30 ms falls inside one poll's wait: the poll after it finds it in its first
// sample only, and still moves the cursor, once.
TEST(Menu, ATapShorterThanAPollMovesTheCursorOnce) {
  struct Tap {
    Key key;
    int row;  // where the cursor then stands
  };
  for (const Tap& tap : {Tap{Key::Down, 1}, Tap{Key::Up, 2}}) {
    ScenarioRun run;
    run.WriteScript(MenuScript(3));
    const std::uint64_t wait_from = PollAt(1) + 2;
    run.platform.HoldKeys(wait_from + 20, wait_from + 50, {tap.key});
    run.platform.RequestCloseAt(PollAt(3) + 30);
    EXPECT_EQ(run.Run(), 0);
    ReferenceScreen expected;
    EXPECT_TRUE(SameScreen(run, MenuPicture(expected, kTexts, {0, tap.row}),
                           "menu-tap" + std::to_string(tap.row)));
  }
}

TEST(Menu, AHeldWhenItOpensChoosesNothingUntilEveryKeyIsReleased) {
  {
    ScenarioRun run;
    run.WriteScript(MenuScript(3));
    run.platform.HoldKeys(0, 2000, {Key::Z});
    run.platform.HoldKeys(500, 1000, {Key::Down});
    run.platform.RequestCloseAt(1900);
    EXPECT_EQ(run.Run(), 0);
    ReferenceScreen expected;
    EXPECT_TRUE(SameScreen(run, MenuPicture(expected, kTexts, {0}), "menu-held-a"));
  }
  {
    // Released at 2000: the next press of A chooses the marked row.
    ScenarioRun run;
    run.WriteScript(MenuScript(3));
    run.platform.HoldKeys(0, 2000, {Key::C});
    PressInPoll(run, 1, {Key::Down}, 2000);
    PressInPoll(run, 2, {Key::C}, 2000);
    run.platform.SetDeadline(10'000);
    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.Logical(10, 10), kDarkGrey);
    EXPECT_EQ(run.platform.Clock().Elapsed(), PollAt(2, 2000));
  }
}

TEST(Menu, TooLongChoiceWrapsUnderTheNextChoiceAndTheCursor) {
  // 30 half-width characters: 22 fill the row from x 14, 8 wrap to x 0 of the row below.
  const std::vector<std::string> texts = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "南へ", "ｷｬﾝｾﾙ"};
  std::vector<std::string> lines = kTargets;
  lines.insert(lines.end(), {"/sel", texts[0], "x", texts[1], "y", texts[2], "z"});
  for (int moves : {0, 1}) {
    ScenarioRun run;
    run.WriteScript(ScriptLines(lines));
    if (moves == 1) PressInPoll(run, 1, {Key::Down});
    run.platform.RequestCloseAt(PollAt(1) + 30);
    EXPECT_EQ(run.Run(), 0);
    const std::vector<int> rows = moves == 0 ? std::vector<int>{0} : std::vector<int>{0, 1};
    ReferenceScreen expected;
    EXPECT_TRUE(
        SameScreen(run, MenuPicture(expected, texts, rows), "menu-long" + std::to_string(moves)));
  }
}

TEST(Menu, LeavesTheScreenAboveTheFrameAlone) {
  std::vector<std::string> lines = kTargets;
  lines.insert(lines.end(), {"/fill", "2", "/sel", "//", "z"});
  ScenarioRun run;
  run.WriteScript(ScriptLines(lines));
  run.platform.RequestCloseAt(100);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Logical(10, 10), kDarkGrey);
  EXPECT_EQ(run.Logical(64, 55), kDarkGrey);
  EXPECT_EQ(run.Logical(64, 56), kBlack);
  EXPECT_EQ(run.Logical(64, 60), kWhite);
}

TEST(Menu, ScriptEndingInsideTheMenuIsAnUncaughtFailure) {
  for (const std::vector<std::string>& menu : std::vector<std::vector<std::string>>{
           {"/sel", "北", "x", "//"}, {"/sel", "//"}, {"/sel", "北", "x", "南", "y", "西"}}) {
    std::vector<std::string> lines = kTargets;
    lines.insert(lines.end(), menu.begin(), menu.end());
    ScenarioRun run;
    run.WriteScript(ScriptLines(lines));
    run.platform.SetDeadline(10'000);
    EXPECT_NE(run.Run(), 0) << menu.size();
    EXPECT_EQ(run.platform.MessageBoxes().size(), 1u) << menu.size();
    EXPECT_FALSE(run.platform.TimedOut());
  }
}

TEST(Menu, MissingTargetLabelShowsTheErrorScreen) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/sel", "北", "nowhere", "//", "z"}));
  run.platform.HoldKeys(100, 110, {Key::Z});
  run.platform.HoldKeys(500, 510, {Key::Z});
  run.platform.SetDeadline(10'000);
  EXPECT_EQ(run.Run(), 1);
  EXPECT_FALSE(run.platform.TimedOut());
  EXPECT_TRUE(SameScreen(run, ReferenceScreen().Frame().ErrorScreen("*init", "*nowhereｶﾞ ｱﾘﾏｾﾝ"),
                         "menu-missing"));
}

}  // namespace
}  // namespace kiv::testing
