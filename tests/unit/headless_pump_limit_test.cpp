#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

TEST(HeadlessPumpLimit, ThePumpThatReachesTheLimitAndEveryOneAfterAskToClose) {
  platform::HeadlessPlatform platform;
  platform.SetPumpLimit(3);
  EXPECT_FALSE(platform.PumpEvents().close_requested);
  EXPECT_FALSE(platform.PumpEvents().close_requested);
  EXPECT_FALSE(platform.TimedOut());
  EXPECT_TRUE(platform.PumpEvents().close_requested);
  EXPECT_TRUE(platform.PumpEvents().close_requested);
  EXPECT_TRUE(platform.TimedOut());
  EXPECT_TRUE(platform.CloseDelivered());
}

TEST(HeadlessPumpLimit, EndsAScriptThatLoopsWithoutEverWaiting) {
  ScenarioRun run;
  // The jump back to its own label never waits, so no virtual time passes and no deadline
  // would ever end this run.
  run.WriteScript(ScriptLines({"*init", "/fill", "2", "/go", "init"}));
  run.platform.SetPumpLimit(500);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.platform.TimedOut());
  EXPECT_EQ(run.platform.PumpCount(), 500u);
  EXPECT_EQ(run.platform.Clock().Elapsed(), 0u);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
}

// Paced to the next event, a pace sleeps as long as it may but wakes for whatever is scripted
// next, so a run sees every key change at the moment it was scripted for.
TEST(HeadlessPaceToNextEvent, APaceStopsAtTheNextScriptedChangeAndNeverPastItsLimit) {
  platform::HeadlessPlatform platform;
  platform.SetPaceToNextEvent();
  platform.HoldKeys(250, 260, {platform::Key::Z});
  platform.RequestCloseAt(900);
  platform.SetDeadline(5000);
  const auto paced = [&](std::uint32_t longest) {
    const std::uint64_t before = platform.Clock().Elapsed();
    platform.Pace(longest);
    return platform.Clock().Elapsed() - before;
  };
  EXPECT_EQ(paced(100), 100u);   // nothing scripted before its limit
  EXPECT_EQ(paced(1000), 150u);  // the hold's start at 250
  EXPECT_TRUE(platform.QueryKey(platform::Key::Z));
  EXPECT_EQ(paced(1000), 10u);  // the hold's end
  EXPECT_FALSE(platform.QueryKey(platform::Key::Z));
  EXPECT_EQ(paced(0), 1u);  // a look still lets a millisecond pass, as every pace does
  EXPECT_EQ(paced(platform::kNoWaitLimit), 639u);  // the close at 900
  EXPECT_TRUE(platform.PumpEvents().close_requested);
  EXPECT_EQ(paced(1000), 1u);  // closing: on its way to the pump that ends the run
}

}  // namespace
}  // namespace kiv::testing
