// The real kiv_check started from a desktop: no terminal, a display. The terminal and pipe
// paths are tested with the unit tests.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;

TEST(CheckerProgram, StartedFromADesktopItAlsoShowsTheReportInAMessageBox) {
  XvfbDisplay display;
  testing::TempFolder folder;
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/go", "forset"}));
  // setsid: a program a file manager starts has no controlling terminal either.
  Process check({"setsid", KIV_CHECK_PATH}, display.Environment(), folder.path(),
                folder.path() / "report.txt");
  const auto box = display.FindTopLevelWindow("kiv_check", 10s);
  ASSERT_TRUE(box.has_value()) << "no message box titled kiv_check";
  EXPECT_TRUE(check.Running());  // it waits for the box to be closed
  display.PressKey(*box, "Return");
  EXPECT_EQ(check.WaitFor(5s), std::optional<int>(1));
  EXPECT_EQ(folder.Read("report.txt"),
            "kiv_sce.txt:3: error: label \"*forset\" is missing (the jump of /go)\n"
            "1 error, 0 warnings\n");
}

}  // namespace
}  // namespace kiv::e2e
