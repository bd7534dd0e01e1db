// The replay's walk from the start over its screens, and the matching of the screens of two
// replays, on graphs and names made for each case.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "author/replay_compare.h"
#include "author/replay_shortest_ways.h"

namespace kiv::testing {
namespace {

using author::GraphStep;
using Reached = std::vector<std::optional<std::size_t>>;

TEST(ReplayMap, TheShortestWaysTakeTheFewestStepsAndTheFirstOfEqualOnes) {
  struct Case {
    std::string what;
    std::size_t screens;
    std::vector<GraphStep> steps;
    Reached reached_by;
    std::vector<std::size_t> order;
  };
  const std::vector<Case> cases = {
      {"a line", 3, {{std::nullopt, 0}, {0, 1}, {1, 2}}, {0, 1, 2}, {0, 1, 2}},
      // 0 -> 1 -> 2 -> 3, and 0 -> 3 found later: the later way is the shorter.
      {"a shortcut found last",
       4,
       {{std::nullopt, 0}, {0, 1}, {1, 2}, {2, 3}, {0, 3}},
       {0, 1, 2, 4},
       {0, 1, 3, 2}},
      // Two ways of two steps into 3: through 2, whose step from 0 is listed first, though the
      // step from 1 into 3 is listed before the one from 2.
      {"equal ways",
       4,
       {{std::nullopt, 0}, {0, 2}, {0, 1}, {1, 3}, {2, 3}},
       {0, 2, 1, 4},
       {0, 2, 1, 3}},
      // A loop back to the start's screen, and a screen only a loop reaches, not the start.
      {"loops and a screen not reached",
       4,
       {{std::nullopt, 0}, {0, 1}, {1, 0}, {3, 2}, {2, 3}},
       {0, 1, std::nullopt, std::nullopt},
       {0, 1}},
      {"steps to screens that are not there", 1, {{std::nullopt, 5}, {7, 0}}, {std::nullopt}, {}},
  };
  for (const Case& each : cases) {
    const author::ShortestWaysFound found = author::ShortestWays(each.screens, each.steps);
    EXPECT_EQ(found.reached_by, each.reached_by) << each.what;
    EXPECT_EQ(found.order, each.order) << each.what;
  }
}

author::PixelDigest Picture(std::uint64_t number) {
  return {number, ~number};
}

// Names as the replay gives them, each with its picture (a number; none: unreadable).
std::vector<author::ComparedScreen> Screens(
    std::vector<std::pair<std::string, std::optional<std::uint64_t>>> named) {
  std::vector<author::ComparedScreen> screens;
  for (const auto& [name, picture] : named) {
    screens.push_back(
        {name, picture ? std::optional(Picture(*picture)) : std::optional<author::PixelDigest>()});
  }
  return screens;
}

TEST(ReplayMap, ScreensAreMatchedByTheirPlaceThenByTheirPixelsInOrder) {
  struct Case {
    std::string what;
    std::vector<std::pair<std::string, std::optional<std::uint64_t>>> before, now;
    std::vector<std::size_t> added, removed;
    std::vector<std::pair<std::size_t, std::size_t>> changed;  // before, now
  };
  const std::vector<Case> cases = {
      {"the same",
       {{"a_w1.png", 1}, {"a_w2.png", 2}},
       {{"a_w1.png", 1}, {"a_w2.png", 2}},
       {},
       {},
       {}},
      // A page inserted first: every wait after it is one higher, and none changed.
      {"one inserted",
       {{"a_w1.png", 1}, {"a_w2.png", 2}, {"a_w3.png", 3}},
       {{"a_w1.png", 9}, {"a_w2.png", 1}, {"a_w3.png", 2}, {"a_w4.png", 3}},
       {0},
       {},
       {}},
      {"one taken out",
       {{"a_w1.png", 1}, {"a_w2.png", 2}, {"a_w3.png", 3}},
       {{"a_w1.png", 1}, {"a_w2.png", 3}},
       {},
       {1},
       {}},
      // Inserted and changed, between the same two screens: the one of the same name changed.
      {"inserted beside a change",
       {{"a_w1.png", 1}, {"a_w2.png", 2}, {"a_w3.png", 3}},
       {{"a_w1.png", 1}, {"a_w2.png", 8}, {"a_w3.png", 9}, {"a_w4.png", 3}},
       {2},
       {},
       {{1, 1}}},
      // Other places are other screens, whatever their pictures: the same page under the
      // menu's second row is not the first row's.
      {"places apart",
       {{"b_w1_c1.png", 5}, {"b_w1_c2.png", 6}},
       {{"b_w1_c2.png", 5}, {"b_w1_c3.png", 6}},
       {1},
       {0},
       {{1, 0}}},
      // A picture that cannot be read matches no picture, so it changed.
      {"unreadable",
       {{"a_w1.png", std::nullopt}, {"a_w2.png", 2}},
       {{"a_w1.png", 1}, {"a_w2.png", 2}},
       {},
       {},
       {{0, 0}}},
      // The same picture twice under one label: each lined up with one.
      {"repeated pictures",
       {{"a_w1.png", 1}, {"a_w1~2.png", 1}},
       {{"a_w1.png", 1}, {"a_w1~2.png", 1}, {"a_w1~3.png", 1}},
       {2},
       {},
       {}},
      {"names of no screen are left out",
       {{"sheet.png", 1}, {"0001-init.png", 2}},
       {{"a_w1.png", 1}},
       {0},
       {},
       {}},
  };
  for (const Case& each : cases) {
    const author::ScreenChanges changes =
        author::CompareScreens(Screens(each.before), Screens(each.now));
    EXPECT_EQ(changes.added, each.added) << each.what;
    EXPECT_EQ(changes.removed, each.removed) << each.what;
    std::vector<std::pair<std::size_t, std::size_t>> changed;
    for (const auto& one : changes.changed) changed.push_back({one.before, one.now});
    EXPECT_EQ(changed, each.changed) << each.what;
  }
}

}  // namespace
}  // namespace kiv::testing
