#include <gtest/gtest.h>

#include "reference_screen.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::Key;

struct ErrorCase {
  const char* name;
  std::string script;  // Shift-JIS
  std::string label;
  std::string detail;
};

class ErrorScreen : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorScreen, ShowsLabelAndDetailThenEndsOnAFreshA) {
  ScenarioRun run;
  run.WriteScript(GetParam().script);
  run.platform.HoldKeys(500, 600, {Key::Z});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_FALSE(run.platform.TimedOut());
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_TRUE(SameScreen(run,
                         ReferenceScreen().Frame().ErrorScreen(GetParam().label, GetParam().detail),
                         GetParam().name));
  EXPECT_GE(run.platform.Clock().Elapsed(), 500u);  // it waited for the press
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorScreen,
    ::testing::Values(
        ErrorCase{"EmptyScript", "", "*START", "*initｶﾞ ｱﾘﾏｾﾝ"},
        ErrorCase{"NoInit", ScriptLines({"*start", "/fill", "3"}), "*START", "*initｶﾞ ｱﾘﾏｾﾝ"},
        ErrorCase{"InitInOtherCase", ScriptLines({"*INIT", "/exit"}), "*START", "*initｶﾞ ｱﾘﾏｾﾝ"},
        ErrorCase{"MissingLabel", ScriptLines({"*init", "/go", "場面"}), "*init", "*場面ｶﾞ ｱﾘﾏｾﾝ"},
        // A label passed in sequence is the current label of a later error.
        ErrorCase{"PassedLabel", ScriptLines({"*init", "*next", "/go", "nowhere"}), "*next",
                  "*nowhereｶﾞ ｱﾘﾏｾﾝ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorScreenWait, AHeldWhenTheScreenShowsDoesNotEndIt) {
  ScenarioRun run;
  run.WriteScript("");
  run.platform.HoldKeys(0, 3000, {Key::C});      // held throughout, then let go
  run.platform.HoldKeys(5000, 5050, {Key::Up});  // another key: not A
  run.platform.HoldKeys(8000, 8050, {Key::C});
  EXPECT_EQ(run.Run(), 0);
  EXPECT_GE(run.platform.Clock().Elapsed(), 8000u);
  EXPECT_LT(run.platform.Clock().Elapsed(), 8100u);
}

TEST(ErrorScreenWait, ClosingTheWindowEndsIt) {
  ScenarioRun run;
  run.WriteScript("");
  run.platform.RequestCloseAt(2000);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.platform.CloseDelivered());
  EXPECT_FALSE(run.platform.TimedOut());
  EXPECT_LT(run.platform.Clock().Elapsed(), 2100u);
}

}  // namespace
}  // namespace kiv::testing
