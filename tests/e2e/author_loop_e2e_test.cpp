// The author's loop in the real monitor window: F5 comes back to the wait where the author
// stood in the edited script, or says where the edit stopped it; Shift+F5 starts clean; F8
// prints the journal as --keys, which the replay takes to the same screen; the command line
// starts at a label, with switches, after presses, in another folder, and a wrong argument
// gets its usage in one line and a box.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "monitor_run.h"
#include "platform/png/png_image.h"
#include "scenario/pad_presses.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ScriptLines;

// Two pages, a menu of two rows, a page behind each row: each over a fill of its own.
const std::vector<std::string> kStory = {
    "*init", "/fill",  "0",     "/msg",  "one\\n", "//",      "/fill",   "1",
    "/msg",  "two\\n", "//",    "/sel",  "left",   "a",       "right",   "b",
    "//",    "a",      "*a",    "/fill", "2",      "/msg",    "in a\\n", "//",
    "/exit", "*b",     "/fill", "3",     "/msg",   "in b\\n", "//",      "/exit"};

std::vector<std::string> WithLine(std::vector<std::string> lines, const std::string& from,
                                  const std::string& to) {
  for (std::string& line : lines) {
    if (line == from) line = to;
  }
  return lines;
}

// What the headless backend shows for the script after the presses, come to rest.
std::vector<platform::Pixel> HeadlessFrameAfter(const std::string& script, std::string_view keys,
                                                scenario::RunStart start = {}) {
  testing::ScenarioRun run;
  run.WriteScript(script);
  scenario::MonitorSession session;
  std::string error;
  session.presses = scenario::ParsePresses(keys, error).value();
  session.start = std::move(start);
  run.platform.RequestCloseAt(60 * 1000);
  scenario::RunMonitor(run.platform, run.folder.path(), nullptr, {}, nullptr, session);
  return run.platform.Shown();
}

// The window once it shows `expected`, or after five seconds what it shows then.
Screenshot ShownOnceItIs(MonitorRun& run, const std::vector<platform::Pixel>& expected) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  Screenshot shown = run.SettledCapture();
  while (shown.pixels != expected && std::chrono::steady_clock::now() < deadline) {
    shown = run.SettledCapture();
  }
  return shown;
}

// What the monitor has printed once it holds `text`, or after five seconds what it holds then.
std::string OutputOnceItHas(const MonitorRun& run, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  std::string output = run.folder.Read("output.txt");
  while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    output = run.folder.Read("output.txt");
  }
  return output;
}

// Turns the page or chooses the row the cursor is on, and waits for the screen to change.
void PressA(XvfbDisplay& display, MonitorRun& run) {
  const Screenshot before = run.SettledCapture();
  display.PressKey(run.window, "z");
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (run.SettledCapture().pixels == before.pixels &&
         std::chrono::steady_clock::now() < deadline) {
  }
}

class AuthorLoopWindow : public ::testing::Test {
 protected:
  XvfbDisplay display;
};

TEST_F(AuthorLoopWindow, F5ComesBackToTheEditedPageF8PrintsItsKeysAndShiftF5StartsClean) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines(kStory));
  run.Start();
  for (int press = 0; press < 3; ++press) PressA(display, run);  // one, two, the menu's left

  const std::string edited = ScriptLines(WithLine(kStory, "in a\\n", "in a, edited\\n"));
  run.folder.Write("kiv_sce.txt", edited);
  display.PressKey(run.window, "F5");
  const std::vector<platform::Pixel> expected = HeadlessFrameAfter(edited, "A A A");
  Screenshot shown = ShownOnceItIs(run, expected);
  EXPECT_TRUE(shown.pixels == expected)
      << "window written to " << testing::DumpScreen(shown.pixels, "e2e-loop-reload");

  display.PressKey(run.window, "F8");
  const std::string keys_line = "--keys \"A A A\"";
  EXPECT_NE(OutputOnceItHas(run, keys_line).find(keys_line + "\n"), std::string::npos)
      << run.folder.Read("output.txt");

  // The replay, given the same keys, shows the same screen at the wait they lead to: the first
  // page under *a, reached by the menu's first row.
  const std::filesystem::path replayed = run.folder.path() / "replayed";
  const CommandResult replay = RunCommand(
      {KIV_REPLAY_PATH, run.folder.path().string(), "--keys", "A A A", "--out", replayed.string()},
      {});
  ASSERT_EQ(replay.status, 0) << replay.output;
  const std::string screen = "replayed/a_w1_c1.png";
  const std::optional<platform::RasterImage> picture =
      platform::DecodePngAsRgb(run.folder.Read(screen));
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width * 1000 + picture->height, 256 * 1000 + 176);
  int differing = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    const std::uint8_t* rgb = &picture->bytes[i * 3];
    const platform::Pixel pixel =
        platform::Pixel(rgb[0]) << 16 | platform::Pixel(rgb[1]) << 8 | rgb[2];
    if (pixel != shown.pixels[i]) ++differing;
  }
  EXPECT_EQ(differing, 0);

  // Shift+F5: the first page of the edited script, as at a new start.
  display.PressKey(run.window, "shift+F5");
  const std::vector<platform::Pixel> first_page = HeadlessFrameAfter(edited, "");
  shown = ShownOnceItIs(run, first_page);
  EXPECT_TRUE(shown.pixels == first_page)
      << "window written to " << testing::DumpScreen(shown.pixels, "e2e-loop-restart");
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

TEST_F(AuthorLoopWindow, F5WhereTheEditLeftTheJournalsPathSaysWhereItStopped) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines(kStory));
  run.Start();
  for (int press = 0; press < 2; ++press) PressA(display, run);  // to the menu
  // The second page taken out: the menu now stands where the journal turned that page.
  std::vector<std::string> lines = kStory;
  lines.erase(lines.begin() + 6, lines.begin() + 11);
  const std::string edited = ScriptLines(lines);
  run.folder.Write("kiv_sce.txt", edited);
  display.PressKey(run.window, "F5");
  const std::string line =
      "kiv_sce.txt:13: reload stopped at the menu: a page was here, the journal pressed A\n";
  EXPECT_NE(OutputOnceItHas(run, line).find(line), std::string::npos)
      << run.folder.Read("output.txt");
  const std::vector<platform::Pixel> expected = HeadlessFrameAfter(edited, "A");
  const Screenshot shown = ShownOnceItIs(run, expected);
  EXPECT_TRUE(shown.pixels == expected)
      << "window written to " << testing::DumpScreen(shown.pixels, "e2e-loop-stopped");
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

TEST_F(AuthorLoopWindow, TheCommandLineStartsAtALabelWithSwitchesAfterKeysInAnotherFolder) {
  MonitorRun run(display);
  // The program's own folder has no script: the one played is the folder given.
  const testing::TempFolder story;
  const std::vector<std::string> lines = {
      "*init", "/fill",    "0",    "/msg",  "start\\n", "//",    "/exit", "*scene", "/if",
      "5",     "lit",      "dark", "*lit",  "/fill",    "3",     "/msg",  "lit\\n", "//",
      "/msg",  "after\\n", "//",   "/exit", "*dark",    "/fill", "1",     "/delay", "600000"};
  story.Write("kiv_sce.txt", ScriptLines(lines));
  run.arguments = {"--at", "*scene", "--switches", "2,5", "--keys", "a", story.path().string()};
  run.Start();
  scenario::RunStart start;
  start.label = "*scene";
  start.switches_on = {2, 5};
  const std::vector<platform::Pixel> expected = HeadlessFrameAfter(ScriptLines(lines), "A", start);
  const Screenshot shown = ShownOnceItIs(run, expected);
  EXPECT_TRUE(shown.pixels == expected)
      << "window written to " << testing::DumpScreen(shown.pixels, "e2e-loop-start");
  EXPECT_EQ(shown.pixels.front(), 0x000000u);  // *lit, at its second page
  display.PressKey(run.window, "F8");
  const std::string keys_line = "--switches 2,5 --at scene --keys \"A\"\n";
  EXPECT_NE(OutputOnceItHas(run, keys_line).find(keys_line), std::string::npos)
      << run.folder.Read("output.txt");
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

TEST_F(AuthorLoopWindow, AWrongArgumentGetsItsUsageInOneLineAndABoxAndStatusTwo) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines(kStory));
  run.process = std::make_unique<Process>(
      std::vector<std::string>{(run.folder.path() / "kiv_moni").string(), "--switches", "128"},
      display.Environment(), run.folder.path(), run.folder.path() / "output.txt");
  const auto box = display.FindTopLevelWindow(kMonitorTitle, 10s);
  ASSERT_TRUE(box.has_value()) << "no message box; " << run.folder.Read("output.txt");
  display.PressKey(*box, "Return");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(2));
  const std::string usage =
      "kiv_moni: --switches: \"128\" is no switch (the switches are 0 to 127); usage: kiv_moni "
      "[--at LABEL] [--switches N,N,...] [--keys \"A A Down A\"] [FOLDER]\n";
  EXPECT_EQ(run.folder.Read("output.txt").find(usage), 0u) << run.folder.Read("output.txt");
}

TEST_F(AuthorLoopWindow, AFolderWithoutAScriptGetsTheFailureBoxOfAMissingScript) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines(kStory));  // the program's own: not played
  const std::filesystem::path missing = run.folder.path() / "no such folder";
  run.process = std::make_unique<Process>(
      std::vector<std::string>{(run.folder.path() / "kiv_moni").string(), missing.string()},
      display.Environment(), run.folder.path(), run.folder.path() / "output.txt");
  const auto window = display.FindWindow(kMonitorTitle, 10s);
  ASSERT_TRUE(window.has_value()) << run.folder.Read("output.txt");
  const auto box = display.FindTopLevelWindow(kMonitorTitle, 10s, *window);
  ASSERT_TRUE(box.has_value()) << "no message box; " << run.folder.Read("output.txt");
  display.PressKey(*box, "Return");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(1));
}

}  // namespace
}  // namespace kiv::e2e
