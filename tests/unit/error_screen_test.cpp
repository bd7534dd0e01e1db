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
  std::string line;  // the one line written for whoever started the monitor, UTF-8
};

class ErrorScreen : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorScreen, ShowsLabelAndDetailThenEndsOnAFreshA) {
  ScenarioRun run;
  run.WriteScript(GetParam().script);
  run.platform.HoldKeys(500, 600, {Key::Z});
  // A script error is a failure of the run: status 1 after A, the screen being its report.
  EXPECT_EQ(run.Run(), 1);
  EXPECT_FALSE(run.platform.TimedOut());
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_EQ(run.platform.ErrorLines(), std::vector<std::string>{GetParam().line});
  EXPECT_TRUE(SameScreen(run,
                         ReferenceScreen().Frame().ErrorScreen(GetParam().label, GetParam().detail),
                         GetParam().name));
  EXPECT_GE(run.platform.Clock().Elapsed(), 500u);  // it waited for the press
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorScreen,
    ::testing::Values(
        ErrorCase{"EmptyScript", "", "*START", "*initｶﾞ ｱﾘﾏｾﾝ",
                  "kiv_sce.txt:1: error: ｴﾗｰ!(*START) *initｶﾞ ｱﾘﾏｾﾝ"},
        // The search for "*init" reads to the end: the line is the start, where it belongs.
        ErrorCase{"NoInit", ScriptLines({"*start", "/fill", "3"}), "*START", "*initｶﾞ ｱﾘﾏｾﾝ",
                  "kiv_sce.txt:1: error: ｴﾗｰ!(*START) *initｶﾞ ｱﾘﾏｾﾝ"},
        ErrorCase{"InitInOtherCase", ScriptLines({"*INIT", "/exit"}), "*START", "*initｶﾞ ｱﾘﾏｾﾝ",
                  "kiv_sce.txt:1: error: ｴﾗｰ!(*START) *initｶﾞ ｱﾘﾏｾﾝ"},
        // A missing label: the line of the jump's field, not the script's last line, where
        // the search ended.
        ErrorCase{"MissingLabel", ScriptLines({"*init", "/go", "場面", "/fill", "1", "/exit"}),
                  "*init", "*場面ｶﾞ ｱﾘﾏｾﾝ", "kiv_sce.txt:3: error: ｴﾗｰ!(*init) *場面ｶﾞ ｱﾘﾏｾﾝ"},
        ErrorCase{"MissingLabelOnALineOfFields", ScriptLines({"*init", "", "/on,1,/go,nowhere"}),
                  "*init", "*nowhereｶﾞ ｱﾘﾏｾﾝ",
                  "kiv_sce.txt:3: error: ｴﾗｰ!(*init) *nowhereｶﾞ ｱﾘﾏｾﾝ"},
        // A label passed in sequence is the current label of a later error.
        ErrorCase{"PassedLabel", ScriptLines({"*init", "*next", "/go", "nowhere"}), "*next",
                  "*nowhereｶﾞ ｱﾘﾏｾﾝ", "kiv_sce.txt:4: error: ｴﾗｰ!(*next) *nowhereｶﾞ ｱﾘﾏｾﾝ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorScreenWait, AHeldWhenTheScreenShowsDoesNotEndIt) {
  ScenarioRun run;
  run.WriteScript("");
  run.platform.HoldKeys(0, 3000, {Key::C});      // held throughout, then let go
  run.platform.HoldKeys(5000, 5050, {Key::Up});  // another key: not A
  run.platform.HoldKeys(8000, 8050, {Key::C});
  EXPECT_EQ(run.Run(), 1);
  EXPECT_GE(run.platform.Clock().Elapsed(), 8000u);
  EXPECT_LT(run.platform.Clock().Elapsed(), 8100u);
}

TEST(ErrorScreenWait, ClosingTheWindowEndsIt) {
  ScenarioRun run;
  run.WriteScript("");
  run.platform.RequestCloseAt(2000);
  // Closed by the author rather than ended by A: a close, as everywhere, ends with status 0.
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.platform.CloseDelivered());
  EXPECT_FALSE(run.platform.TimedOut());
  EXPECT_LT(run.platform.Clock().Elapsed(), 2100u);
  EXPECT_EQ(run.platform.ErrorLines().size(), 1u);  // written as the screen showed
}

// The line quotes a label of any length as a message box does: its first 200 bytes, and how
// much was left out.
TEST(ErrorScreenLine, QuotesALongLabelInPart) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/go", std::string(300, 'a')}));
  run.platform.HoldKeys(500, 600, {Key::Z});
  EXPECT_EQ(run.Run(), 1);
  EXPECT_EQ(run.platform.ErrorLines(),
            std::vector<std::string>{"kiv_sce.txt:3: error: ｴﾗｰ!(*init) *" + std::string(199, 'a') +
                                     "... (and 109 more bytes)"});
}

}  // namespace
}  // namespace kiv::testing
