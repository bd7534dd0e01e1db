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

}  // namespace
}  // namespace kiv::testing
