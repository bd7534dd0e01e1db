// How long each wait lets the platform sleep: a wait no longer than it has left, a pad poll no
// longer than the next music check, a menu's poll no longer than its next turn. A limit too
// long would make the real window late (a /delay that overruns, a music check that skips a
// second, a menu that stops repeating); the headless clock itself moves the same either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "handheld/mod_duvix.h"
#include "platform/headless/headless_platform.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::Key;

std::uint32_t UntilNextCheck(std::uint64_t since_enabled) {
  return std::uint32_t(1000 - since_enabled % 1000);
}

class WaitLimits : public ::testing::Test {
 protected:
  WaitLimits() : duvix(platform, folder.path()) { platform.RecordPaceLimits(); }

  TempFolder folder;
  platform::HeadlessPlatform platform;
  handheld::Mod_Duvix duvix;
};

TEST_F(WaitLimits, AWaitSleepsAtMostTheTimeItHasLeftAndAtMostASecond) {
  duvix.WaitMs(300);
  duvix.WaitMs(2500);
  const auto& limits = platform.PaceLimits();
  ASSERT_EQ(limits.size(), 2800u);
  for (std::size_t i = 0; i < 300; ++i) EXPECT_EQ(limits[i].longest_ms, 300 - i) << i;
  for (std::size_t i = 0; i < 2500; ++i) {
    EXPECT_EQ(limits[300 + i].longest_ms, std::min<std::uint32_t>(2500 - std::uint32_t(i), 1000))
        << i;
  }
}

TEST_F(WaitLimits, AWaitWakesForEveryMusicCheck) {
  duvix.WaitMs(250);
  duvix.music().EnableBgmCheck(true, duvix.GetTicks());  // checks at 1250, 2250, ...
  duvix.WaitMs(2600);
  const auto& limits = platform.PaceLimits();
  ASSERT_EQ(limits.size(), 2850u);
  for (std::size_t i = 250; i < limits.size(); ++i) {
    const std::uint64_t since_enabled = limits[i].at - 250;
    const std::uint32_t left = std::uint32_t(2600 - since_enabled);
    EXPECT_EQ(limits[i].longest_ms, std::min(left, UntilNextCheck(since_enabled))) << i;
  }
}

TEST_F(WaitLimits, APollLoopSleepsUntilTheNextMusicCheckButItsFirstSampleDoesNot) {
  duvix.music().EnableBgmCheck(true, duvix.GetTicks());
  for (int turn = 0; turn < 2500; ++turn) {
    duvix.ReadPad();
    duvix.PumpEvents();
  }
  // A sample after the program has been busy elsewhere is a new wait's first one again.
  duvix.WaitMs(5);
  platform.Pace();
  platform.Pace();
  duvix.ReadPad();
  const auto& limits = platform.PaceLimits();
  ASSERT_EQ(limits.size(), 2500u + 5 + 2 + 1);
  EXPECT_EQ(limits[0].longest_ms, 0u);
  for (std::size_t i = 1; i < 2500; ++i) {
    EXPECT_EQ(limits[i].longest_ms, UntilNextCheck(limits[i].at)) << i;
  }
  EXPECT_EQ(limits.back().longest_ms, 0u);
}

TEST_F(WaitLimits, ACallerWithARhythmOfItsOwnShortensThePoll) {
  duvix.ReadPad();
  duvix.ReadPad(40);
  duvix.ReadPad(0);
  duvix.ReadPad(5000);
  const auto& limits = platform.PaceLimits();
  ASSERT_EQ(limits.size(), 4u);
  EXPECT_EQ(limits[1].longest_ms, 40u);
  EXPECT_EQ(limits[2].longest_ms, 0u);
  EXPECT_EQ(limits[3].longest_ms, 1000u);  // the timer is off: once a second all the same
}

// A page wait in a run with music: the prompt waits for A, and every turn of the wait may sleep
// until the next music check, no longer.
TEST(ScenarioWaitLimits, APageWaitSleepsUntilTheNextMusicCheck) {
  ScenarioRun run;
  run.folder.Write("THEME.mid", "MThd");
  run.WriteScript(ScriptLines({"*init", "/bgm", "THEME", "/msg", "one\\n", "two", "//", "/exit"}));
  run.platform.RecordPaceLimits();
  run.platform.HoldKeys(3500, 3510, {Key::Z});
  run.platform.SetDeadline(10'000);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(run.platform.TimedOut());
  EXPECT_GE(run.platform.HeadlessMusic().PlayCount(), 1);
  const auto& limits = run.platform.PaceLimits();
  ASSERT_GE(limits.size(), 3500u);
  EXPECT_EQ(limits[0].longest_ms, 0u);  // the wait's first look at the pad
  for (std::size_t i = 1; i < limits.size(); ++i) {
    EXPECT_EQ(limits[i].longest_ms, UntilNextCheck(limits[i].at)) << i;
  }
}

// A menu with Down held: the cursor keeps moving every turn, so no poll of the menu may sleep
// past the turn's 70 ms.
TEST(ScenarioWaitLimits, AMenuWithADirectionHeldSleepsNoLongerThanOneTurn) {
  ScenarioRun run;
  run.WriteScript(ScriptLines(
      {"*x", "/exit", "*y", "/exit", "*init", "/sel", "north", "x", "south", "y", "//", "x"}));
  run.platform.RecordPaceLimits();
  run.platform.HoldKeys(10, 2000, {Key::Down});
  run.platform.RequestCloseAt(2000);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.platform.CloseDelivered());
  const auto& limits = run.platform.PaceLimits();
  ASSERT_GE(limits.size(), 1900u);
  for (const auto& limit : limits) EXPECT_LE(limit.longest_ms, 70u) << limit.at;
  const auto full_turns = std::count_if(limits.begin(), limits.end(),
                                        [](const auto& limit) { return limit.longest_ms == 70; });
  EXPECT_GE(full_turns, 2000 / 72 - 1);
}

}  // namespace
}  // namespace kiv::testing
