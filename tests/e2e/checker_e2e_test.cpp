// The real kiv_check on a display: a message box only when started from the desktop (no
// terminal, its output going nowhere anyone reads); a report into a file or a pipe, as a CI
// job under a virtual display makes, is only printed. The terminal and pipe paths without a
// display are tested with the unit tests.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kReport =
    "kiv_sce.txt:3: error: label \"*forset\" is missing (the jump of /go)\n"
    "1 error, 0 warnings\n";

class CheckerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/go", "forset"}));
  }
  testing::TempFolder folder_;
};

TEST_F(CheckerProgram, StartedFromADesktopItAlsoShowsTheReportInAMessageBox) {
  XvfbDisplay display;
  // setsid: a program a file manager starts has no controlling terminal; its output goes to
  // /dev/null.
  Process check({"setsid", KIV_CHECK_PATH}, display.Environment(), folder_.path());
  const auto box = display.FindTopLevelWindow("kiv_check", 10s);
  ASSERT_TRUE(box.has_value()) << "no message box titled kiv_check";
  EXPECT_TRUE(check.Running());  // it waits for the box to be closed
  display.PressKey(*box, "Return");
  EXPECT_EQ(check.WaitFor(5s), std::optional<int>(1));
}

// The box no longer takes the signal that asks a program to end.
TEST_F(CheckerProgram, ItsBoxEndsOnSigterm) {
  XvfbDisplay display;
  Process check({"setsid", KIV_CHECK_PATH}, display.Environment(), folder_.path());
  ASSERT_TRUE(display.FindTopLevelWindow("kiv_check", 10s).has_value());
  kill(check.pid(), SIGTERM);
  const auto status = check.WaitFor(5s);
  ASSERT_TRUE(status.has_value()) << "still running 5 s after SIGTERM";
}

// A CI job under a virtual display: no terminal, the report going into a file. Nothing waits
// for a click, and nothing but the report reaches the output.
TEST_F(CheckerProgram, AReportIntoAFileOpensNoBoxEvenOnADisplay) {
  XvfbDisplay display;
  for (const auto& [name, environment] :
       {std::pair<std::string, std::map<std::string, std::string>>{"a display",
                                                                   display.Environment()},
        {"an empty DISPLAY", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}}}) {
    SCOPED_TRACE(name);
    Process check({"setsid", KIV_CHECK_PATH}, environment, folder_.path(),
                  folder_.path() / "report.txt");
    EXPECT_EQ(check.WaitFor(10s), std::optional<int>(1)) << "it waited, for a box?";
    EXPECT_EQ(folder_.Read("report.txt"), kReport);
  }
}

}  // namespace
}  // namespace kiv::e2e
