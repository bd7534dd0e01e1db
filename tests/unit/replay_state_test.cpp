// The state of a wait: two waits with equal states have equal futures, over scripts made at
// random of pages, switches, jumps and menus; and a state without its switches would merge two
// waits whose futures differ.

#include "author/replay_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "author/replay_path.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using author::PathRun;
using author::StopKind;

// A script of five labels, each a few commands long and ending in a jump, an /exit or a menu of
// two rows. Few labels and few texts, so that different ways often meet in one state.
std::vector<std::string> RandomScript(std::mt19937& random) {
  const std::vector<std::string> labels = {"init", "a", "b", "c", "d"};
  // The last one waits twice on the same screen in one field.
  const std::vector<std::string> texts = {"Hi\\n", "Yo\\n", "Hi\\nthere\\n", "\\c\\n\\c\\n"};
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  std::vector<std::string> lines;
  for (const std::string& label : labels) {
    lines.push_back("*" + label);
    const std::size_t commands = 1 + pick(4);
    for (std::size_t i = 0; i < commands; ++i) {
      const std::string number = std::to_string(1 + pick(2));
      switch (pick(7)) {
        case 0:
        case 1:
          lines.push_back("/msg," + texts[pick(texts.size())] + ",//");
          break;
        case 2:
          lines.push_back("/on," + number);
          break;
        case 3:
          lines.push_back("/off," + number);
          break;
        case 4:
        case 6:
          lines.push_back("/if," + number + "," + labels[pick(labels.size())] + ",//");
          break;
        case 5:
          lines.push_back("/fill," + std::to_string(pick(4)));
          break;
      }
    }
    switch (pick(4)) {
      case 0:
        lines.push_back("/exit");
        break;
      case 1:
        lines.push_back("/go," + labels[pick(labels.size())]);
        break;
      default:
        lines.push_back("/sel,Go," + labels[pick(labels.size())] + ",Stay," +
                        labels[pick(labels.size())] + ",//,x");
    }
  }
  return lines;
}

// Every choice of the first three menus, then the first row.
std::vector<std::vector<int>> Plans() {
  std::vector<std::vector<int>> plans{{}};
  for (std::size_t i = 0; i < plans.size(); ++i) {
    if (plans[i].size() == 3) continue;
    for (const int row : {0, 1}) {
      std::vector<int> plan = plans[i];
      plan.push_back(row);
      plans.push_back(plan);
    }
  }
  return plans;
}

struct Seen {
  const PathRun* path;
  std::size_t stop;
  std::size_t menus_before;  // the menus chosen at before this stop
};

std::size_t MenusBefore(const PathRun& path, std::size_t stop) {
  std::size_t menus = 0;
  for (std::size_t i = 0; i < stop; ++i) menus += path.stops[i].kind == StopKind::Menu;
  return menus;
}

// The stops after `seen` up to the next menu, which the player's next choice does not reach;
// nothing when the path was cut before it got there.
std::optional<std::vector<const author::Stop*>> Future(const Seen& seen) {
  std::vector<const author::Stop*> future;
  const auto& stops = seen.path->stops;
  for (std::size_t i = seen.stop + 1; i < stops.size(); ++i) {
    future.push_back(&stops[i]);
    if (stops[i].kind == StopKind::Menu) return future;
  }
  if (seen.path->end == author::PathEnd::StateLimit) return std::nullopt;
  return future;
}

TEST(ReplayState, TwoWaitsWithEqualStatesHaveEqualFutures) {
  std::mt19937 random(20261226);
  std::size_t compared = 0, from_other_ways = 0;
  for (int script = 0; script < 24; ++script) {
    TempFolder folder;
    const std::vector<std::string> lines = RandomScript(random);
    folder.Write("kiv_sce.txt", ScriptLines(lines));
    std::string shown;
    for (const std::string& line : lines) shown += line + "\n";

    std::vector<PathRun> paths;
    for (const std::vector<int>& plan : Plans()) {
      author::PathPlan path_plan{{}, plan, 40};
      path_plan.keep_states = true;
      paths.push_back(author::PlayPath(folder.path(), path_plan));
    }
    std::unordered_map<author::WaitState, std::vector<Seen>, author::WaitStateHash> by_state;
    for (const PathRun& path : paths) {
      for (std::size_t i = 0; i < path.stops.size(); ++i) {
        if (!path.stops[i].wait_state) continue;
        by_state[*path.stops[i].wait_state].push_back({&path, i, MenusBefore(path, i)});
      }
    }
    for (const auto& [state, seen] : by_state) {
      for (std::size_t j = 1; j < seen.size(); ++j) {
        const Seen& one = seen.front();
        const Seen& other = seen[j];
        // A menu's future is that of the row chosen there.
        if (state.kind == scenario::WaitKind::Menu) {
          if (one.menus_before >= one.path->menus.size() ||
              other.menus_before >= other.path->menus.size() ||
              one.path->menus[one.menus_before].chosen !=
                  other.path->menus[other.menus_before].chosen) {
            continue;
          }
        }
        const auto one_future = Future(one), other_future = Future(other);
        if (!one_future || !other_future) continue;
        ++compared;
        if (one.stop != other.stop || one.menus_before != other.menus_before) ++from_other_ways;
        ASSERT_EQ(one_future->size(), other_future->size()) << shown;
        for (std::size_t k = 0; k < one_future->size(); ++k) {
          const author::Stop& a = *(*one_future)[k];
          const author::Stop& b = *(*other_future)[k];
          EXPECT_EQ(a.kind, b.kind) << shown;
          EXPECT_EQ(a.line, b.line) << shown;
          EXPECT_EQ(a.label, b.label) << shown;
          EXPECT_TRUE(a.picture == b.picture)
              << "stop " << k << " after stop " << one.stop << " and " << other.stop << " of\n"
              << shown;
        }
      }
    }
  }
  // Waits reached by different ways, not only the same way in two plans, were compared.
  EXPECT_GT(from_other_ways, 20u) << compared;
}

// The same page at *c, reached with switch 1 on or off: everything else of the two waits is
// equal, and what follows differs. A state without the switches would take them for one.
TEST(ReplayState, WithoutItsSwitchesAStateWouldMergeWaitsWhoseFuturesDiffer) {
  TempFolder folder;
  folder.Write("kiv_sce.txt",
               ScriptLines({"*init", "/sel,On,a,Off,b,//,x", "*a", "/on,1", "/go,c", "*b", "/go,c",
                            "*c", "/msg,Same\\n,//", "/if,1,yes,//", "/msg,No\\n,//", "/exit",
                            "*yes", "/msg,Yes\\n,//", "/exit"}));
  std::vector<PathRun> paths;
  for (const int row : {0, 1}) {
    author::PathPlan plan{{}, {row}, 10};
    plan.keep_states = true;
    paths.push_back(author::PlayPath(folder.path(), plan));
  }
  ASSERT_GE(paths[0].stops.size(), 3u);
  ASSERT_GE(paths[1].stops.size(), 3u);
  const author::Stop& on = paths[0].stops[1];
  const author::Stop& off = paths[1].stops[1];
  ASSERT_TRUE(on.wait_state && off.wait_state);
  EXPECT_EQ(on.label, "*c");
  EXPECT_TRUE(on.picture == off.picture);
  EXPECT_FALSE(*on.wait_state == *off.wait_state);
  author::WaitState without_switches = *on.wait_state;
  without_switches.switches = off.wait_state->switches;
  EXPECT_TRUE(without_switches == *off.wait_state);
  EXPECT_FALSE(paths[0].stops[2].picture == paths[1].stops[2].picture);
}

}  // namespace
}  // namespace kiv::testing
