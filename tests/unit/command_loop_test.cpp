#include <gtest/gtest.h>

#include "handheld/pad.h"
#include "scenario_harness.h"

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

}  // namespace
}  // namespace kiv::testing
