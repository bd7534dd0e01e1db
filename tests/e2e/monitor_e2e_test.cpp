// The real monitor in a real window on a private X display: found by its title, its drawing
// area measured, its pixels compared with what the headless backend draws for the same
// script, keys sent to it, and its exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "../unit/special_files.h"
#include "monitor_run.h"
#include "tools/bmp_writer.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ScriptLines;

constexpr const char* kTitle = kMonitorTitle;

class MonitorWindow : public ::testing::Test {
 protected:
  XvfbDisplay display;
};

TEST_F(MonitorWindow, ErrorScreenMatchesTheHeadlessPixelsAndAEndsIt) {
  MonitorRun run(display);
  const std::string script = ScriptLines({"*init", "/fill", "1", "/go", "nowhere"});
  run.folder.Write("kiv_sce.txt", script);
  run.Start();
  EXPECT_EQ(display.WindowSize(run.window), std::make_pair(256, 176));
  const Screenshot shot = run.SettledCapture();
  ASSERT_EQ(shot.pixels.size(), 256u * 176u);
  EXPECT_TRUE(shot.pixels == HeadlessFrame(script))
      << "window written to " << testing::DumpScreen(shot.pixels, "e2e-error-screen");
  EXPECT_TRUE(run.process->Running());  // it waits for A
  // The screen's words on standard error as it shows, with the line of the jump.
  EXPECT_EQ(run.folder.Read("output.txt"), "kiv_sce.txt:5: error: ｴﾗｰ!(*init) *nowhereｶﾞ ｱﾘﾏｾﾝ\n");
  display.PressKey(run.window, "z");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(1));  // a script error is a failure
}

TEST_F(MonitorWindow, FillMatchesTheHeadlessPixelsAndClosingEndsAtOnce) {
  MonitorRun run(display);
  const std::string script = ScriptLines({"*init", "/fill", "2", "/delay", "600000"});
  run.folder.Write("kiv_sce.txt", script);
  run.Start();
  const Screenshot shot = run.SettledCapture();
  EXPECT_TRUE(shot.pixels == HeadlessFrame(script))
      << "window written to " << testing::DumpScreen(shot.pixels, "e2e-fill");
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

// A wait with nothing to do sleeps for up to a second at a time: a tap of a key in the middle
// of such a sleep still turns the page, and a close request still ends the run at once, well
// before the sleep would have run out.
TEST_F(MonitorWindow, ASleepingPageWaitSeesAShortTapAndACloseRequest) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt",
                   ScriptLines({"*init", "/msg", "one\\n", "two\\n", "three", "//", "/exit"}));
  run.Start();
  const Screenshot first = run.SettledCapture();
  std::this_thread::sleep_for(1500ms);  // into the wait's long sleep
  display.HoldKeys(run.window, {"z"}, 0ms);
  const Screenshot second = run.SettledCapture();
  EXPECT_FALSE(second.pixels == first.pixels) << "the tap was not seen";
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(run.process->Running());
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(750ms), std::optional<int>(0));
}

// Three pages whose fills tell how many of them were turned: the first shows over white, the
// second over light grey, the third over dark grey, and after the third the screen is black.
const std::string kThreePages = ScriptLines(
    {"*init", "/fill", "0", "/msg", "one\\n",   "//", "/fill", "1", "/msg",   "two\\n",
     "//",    "/fill", "2", "/msg", "three\\n", "//", "/fill", "3", "/delay", "600000"});

int PagesTurned(const Screenshot& shot) {
  switch (shot.pixels.empty() ? ~0u : shot.pixels.front()) {
    case 0xFFFFFF:
      return 0;
    case 0xAAAAAA:
      return 1;
    case 0x555555:
      return 2;
    case 0x000000:
      return 3;
    default:
      return -1;
  }
}

// Taps that come while the monitor does not look (here: stopped) reach it all at its next
// look; each turns a page of its own.
TEST_F(MonitorWindow, ThreeTapsTakenInAtOneLookTurnThreePages) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", kThreePages);
  run.Start();
  ASSERT_EQ(PagesTurned(run.SettledCapture()), 0);
  run.process->Pause();
  display.TapKey(run.window, "z", 3);
  run.process->Resume();
  EXPECT_EQ(PagesTurned(run.SettledCapture()), 3);
}

// Z held turns the first page; the window loses the keyboard, Z is let go elsewhere, and the
// window gets the keyboard back: Z is up, and two taps turn the two pages left.
TEST_F(MonitorWindow, AKeyLetGoAwayFromTheWindowIsUpOnItsReturnAndTapsCountAgain) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", kThreePages);
  run.Start();
  ASSERT_EQ(PagesTurned(run.SettledCapture()), 0);
  display.KeyDown(run.window, "z");
  EXPECT_EQ(PagesTurned(run.SettledCapture()), 1);
  display.FocusAway();
  display.KeyUp("z");
  display.ClickInto(run.window);
  run.process->Pause();
  display.TapKey(run.window, "z", 2);
  run.process->Resume();
  EXPECT_EQ(PagesTurned(run.SettledCapture()), 3);
}

TEST_F(MonitorWindow, TheIconIsClearAroundTheHandheld) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines({"*init", "/fill", "2", "/delay", "600000"}));
  run.Start();
  const std::optional<WindowIconImage> icon = display.Icon(run.window);
  ASSERT_TRUE(icon.has_value()) << "no _NET_WM_ICON";
  ASSERT_EQ(icon->width * 1000 + icon->height, 32 * 1000 + 32);
  // The handheld's case spans columns 3..28 and rows 1..30; the desktop shows around it.
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool on_case = x >= 3 && x <= 28 && y >= 1 && y <= 30;
      EXPECT_EQ(icon->pixels[std::size_t(y) * 32 + std::size_t(x)] >> 24, on_case ? 0xFFu : 0u)
          << "icon pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(icon->pixels[1 * 32 + 3], 0xFF555555u);  // the case's dark grey
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

TEST_F(MonitorWindow, AFailureBoxFitsOnTheScreenAndEndsTheRunWhenClosed) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "text"}));
  run.Start();
  const auto box = display.FindTopLevelWindow(kTitle, 10s, run.window);
  ASSERT_TRUE(box.has_value()) << "no message box";
  const auto [screen_width, screen_height] = display.ScreenSize();
  const auto [x, y] = display.WindowPosition(*box);
  const auto [width, height] = display.WindowSize(*box);
  EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= screen_width && y + height <= screen_height)
      << width << "x" << height << " at " << x << "," << y << " on " << screen_width << "x"
      << screen_height;
  display.PressKey(*box, "Return");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(1));
}

// A script that is a named pipe kept the monitor waiting for a writer with its window shown,
// deaf to a close. Now the failure box comes at once and closing it ends the run.
TEST_F(MonitorWindow, AScriptThatIsANamedPipeEndsInTheFailureBoxAtOnce) {
  MonitorRun run(display);
  testing::NamedPipe pipe(run.folder.path() / "kiv_sce.txt");
  run.Start();
  const auto box = display.FindTopLevelWindow(kTitle, 10s, run.window);
  ASSERT_TRUE(box.has_value()) << "no message box";
  display.PressKey(*box, "Return");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(1));
  EXPECT_FALSE(pipe.KeptAReaderWaiting());
}

// Every window pixel of the drawing area is `colour`.
bool AllPixels(const Screenshot& shot, platform::Pixel colour) {
  return std::all_of(shot.pixels.begin(), shot.pixels.end(),
                     [&](platform::Pixel pixel) { return pixel == colour; });
}

TEST_F(MonitorWindow, DownThenAOnAMenuReachesTheSecondChoice) {
  MonitorRun run(display);
  run.folder.Write(
      "kiv_sce.txt",
      ScriptLines({"*init",  "/sel",   "一番目", "one",    "二番目", "two",    "三番目", "three",
                   "*one",   "/fill",  "1",      "/delay", "600000", "*two",   "/fill",  "2",
                   "/delay", "600000", "*three", "/fill",  "3",      "/delay", "600000"}));
  run.Start();
  run.SettledCapture();
  // A held direction moves the cursor once per poll of the menu, so Down is let go as soon as
  // the cursor has reached the second row.
  auto cursor_on_second_row = [&] {
    const Screenshot shot = display.Capture(run.window);
    for (int y = 134; y < 154; ++y) {
      for (int x = 8; x < 28; ++x) {
        if (shot.pixels[y * 256 + x] == 0x000000) return true;
      }
    }
    return false;
  };
  display.KeyDown(run.window, "Down");
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (!cursor_on_second_row() && std::chrono::steady_clock::now() < deadline) {
  }
  display.KeyUp("Down");
  ASSERT_TRUE(cursor_on_second_row());
  display.PressKey(run.window, "c");
  EXPECT_TRUE(AllPixels(run.SettledCapture(), 0x555555));
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

// Two taps of Down, each let go at once (far less than the menu's turn of 70 ms: a press that
// only the first of a turn's two samples sees), each move the cursor one row: C then chooses
// the third.
TEST_F(MonitorWindow, TapsShorterThanTheMenusTurnEachMoveTheCursor) {
  MonitorRun run(display);
  run.folder.Write(
      "kiv_sce.txt",
      ScriptLines({"*init",  "/sel",   "one",    "one",    "two",    "two",    "three", "three",
                   "*one",   "/fill",  "1",      "/delay", "600000", "*two",   "/fill", "2",
                   "/delay", "600000", "*three", "/fill",  "3",      "/delay", "600000"}));
  run.Start();
  run.SettledCapture();
  for (int tap = 0; tap < 2; ++tap) {
    display.TapKey(run.window, "Down", 1);
    std::this_thread::sleep_for(200ms);
  }
  display.PressKey(run.window, "c");
  EXPECT_TRUE(AllPixels(run.SettledCapture(), 0x000000));
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

TEST_F(MonitorWindow, PagesTurnAndTheSaveSlotCarriesSwitchesIntoTheNextRun) {
  const std::string first_script =
      ScriptLines({"*init", "/on", "7", "/go", "page", "*page", "/msg", "一ページ目です。\\n",
                   "二ページ目\\n", "//", "/fill", "3", "/delay", "600000"});
  {
    MonitorRun run(display);
    run.folder.Write("kiv_sce.txt", first_script);
    run.Start();
    const Screenshot page = run.SettledCapture();
    EXPECT_TRUE(page.pixels == HeadlessFrame(first_script))
        << "window written to " << testing::DumpScreen(page.pixels, "e2e-page");
    display.PressKey(run.window, "z");  // to the second page
    const Screenshot second = run.SettledCapture();
    EXPECT_FALSE(second.pixels == page.pixels);
    display.HoldKeys(run.window, {"Control_L", "Down"}, 150ms);
    std::this_thread::sleep_for(500ms);
    const std::string saved = run.folder.Read("kivdata.dat");
    EXPECT_NE(saved.find("\r\n*page\r\n"), std::string::npos) << saved;
    display.RequestClose(run.window);
    EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));

    // The next run, of another script, loads the slot: switch 7 and the label come back.
    MonitorRun next(display);
    std::filesystem::copy_file(run.folder.path() / "kivdata.dat",
                               next.folder.path() / "kivdata.dat");
    next.folder.Write("kiv_sce.txt",
                      ScriptLines({"*init", "/msg", "ロードします\\n", "//", "/exit", "*page",
                                   "/if", "7", "restored", "//", "/fill", "3", "/delay", "600000",
                                   "*restored", "/fill", "1", "/delay", "600000"}));
    next.Start();
    next.SettledCapture();
    display.HoldKeys(next.window, {"Control_R", "Up"}, 150ms);
    std::this_thread::sleep_for(2500ms);  // the notice shows for two seconds
    EXPECT_TRUE(AllPixels(next.SettledCapture(), 0xAAAAAA));
    display.RequestClose(next.window);
    EXPECT_EQ(next.process->WaitFor(3s), std::optional<int>(0));
  }
}

TEST_F(MonitorWindow, PictureShowsTheBmpDoubledPixelForPixel) {
  MonitorRun run(display);
  std::vector<std::uint32_t> picture(128 * 88);
  for (int y = 0; y < 88; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Greys in bands, with a few colours the palette does not have: copied as they are.
      const std::uint32_t greys[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000, 0x3366CC};
      picture[y * 128 + x] = greys[(x / 8 + y / 11) % 5];
    }
  }
  run.folder.Write("絵.bmp", tools::EncodeBmp(128, 88, picture));
  run.folder.Write("kiv_sce.txt", ScriptLines({"*init", "/pic", "絵", "/delay", "600000"}));
  run.Start();
  const Screenshot shot = run.SettledCapture();
  std::vector<platform::Pixel> doubled(256 * 176);
  for (int y = 0; y < 176; ++y) {
    for (int x = 0; x < 256; ++x) doubled[y * 256 + x] = picture[(y / 2) * 128 + x / 2];
  }
  EXPECT_TRUE(shot.pixels == doubled)
      << "window written to " << testing::DumpScreen(shot.pixels, "e2e-picture");
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

// A save under a file-size limit fails like a full disk: the monitor lives on to show its
// box, the old save stays and the new file is removed.
TEST_F(MonitorWindow, ASaveBeyondAFileSizeLimitKeepsTheOldSaveAndShowsWhy) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "save\\n", "//", "/exit"}));
  run.folder.Write("kivdata.dat", "the old save");
  run.process = std::make_unique<Process>(
      std::vector<std::string>{"/bin/sh", "-c", "ulimit -f 0 && exec ./kiv_moni"},
      display.Environment(), run.folder.path(), run.folder.path() / "output.txt");
  const auto window = display.FindWindow(kTitle, 10s);
  ASSERT_TRUE(window.has_value());
  run.window = *window;
  run.SettledCapture();
  display.HoldKeys(run.window, {"Control_L", "Down"}, 150ms);
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(run.process->Running()) << "ended by the file-size signal";
  EXPECT_EQ(run.folder.Read("kivdata.dat"), "the old save");
  EXPECT_FALSE(std::filesystem::exists(run.folder.path() / "kivdata.dat.tmp"));
}

// The monitor carries only what it runs: no author tool, no headless desktop. Its own
// interpreter's symbols are there to be seen, so a program without symbols cannot pass.
TEST(MonitorProgram, CarriesNoAuthorToolAndNoHeadlessDesktop) {
  const CommandResult symbols = RunCommand({"nm", "-C", KIV_MONI_PATH}, {});
  ASSERT_EQ(symbols.status, 0);
  EXPECT_NE(symbols.output.find("kiv::scenario::Module1::"), std::string::npos);
  EXPECT_NE(symbols.output.find("kiv::platform::WriteScreenshot("), std::string::npos);
  std::string foreign;
  std::istringstream lines(symbols.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("kiv::author") != line.npos || line.find("HeadlessPlatform") != line.npos) {
      foreign += line + "\n";
    }
  }
  EXPECT_EQ(foreign, "");
}

}  // namespace
}  // namespace kiv::e2e
