// The author's keys in the real monitor window: F2 zooms the window, F3 shows the inspector
// beside the screen, F12 writes a PNG of the screen beside the script, F5 plays the edited
// script again in the same window, F6 plays it whenever it is saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "monitor_run.h"
#include "platform/png/png_image.h"
#include "tools/bmp_writer.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ScriptLines;

// Waits until the window's drawing area has the size.
bool WaitForSize(XvfbDisplay& display, unsigned long window, std::pair<int, int> size) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (display.WindowSize(window) != size) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

std::pair<int, int> Centre(XvfbDisplay& display, unsigned long window) {
  const auto [x, y] = display.WindowPosition(window);
  const auto [width, height] = display.WindowSize(window);
  return {x + width / 2, y + height / 2};
}

std::vector<platform::Pixel> Doubled(const std::vector<platform::Pixel>& frame) {
  std::vector<platform::Pixel> doubled(512 * 352);
  for (int y = 0; y < 352; ++y) {
    for (int x = 0; x < 512; ++x) {
      doubled[std::size_t(y) * 512 + std::size_t(x)] =
          frame[std::size_t(y / 2) * 256 + std::size_t(x / 2)];
    }
  }
  return doubled;
}

// A zoomed window's pixels at their own size, for a person to look at when a test fails.
std::string DumpHalved(const Screenshot& shot, std::string_view name) {
  std::vector<platform::Pixel> halved(256 * 176);
  for (int y = 0; y < 176 && 2 * y < shot.height; ++y) {
    for (int x = 0; x < 256 && 2 * x < shot.width; ++x) {
      halved[std::size_t(y) * 256 + std::size_t(x)] =
          shot.pixels[std::size_t(2 * y) * std::size_t(shot.width) + std::size_t(2 * x)];
    }
  }
  return testing::DumpScreen(halved, name);
}

// A picture of four grey bands with a page over it: every grey, edges in both directions.
std::string BandsScript(const testing::TempFolder& folder) {
  std::vector<std::uint32_t> bands(128 * 88);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const std::uint32_t greys[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
    bands[i] = greys[(i % 128) / 32];
  }
  folder.Write("bands.bmp", tools::EncodeBmp(128, 88, bands));
  return ScriptLines({"*init", "/pic", "bands", "/msg", "一ページ目\\n", "//", "/exit"});
}

// Each pixel of a picture `width` pixels across as a zoom x zoom block.
std::vector<platform::Pixel> Zoomed(const std::vector<platform::Pixel>& picture, int width,
                                    int zoom) {
  const int height = int(picture.size()) / width;
  std::vector<platform::Pixel> zoomed(picture.size() * std::size_t(zoom * zoom));
  for (int y = 0; y < height * zoom; ++y) {
    for (int x = 0; x < width * zoom; ++x) {
      zoomed[std::size_t(y) * std::size_t(width * zoom) + std::size_t(x)] =
          picture[std::size_t(y / zoom) * std::size_t(width) + std::size_t(x / zoom)];
    }
  }
  return zoomed;
}

// The headless window of the same scenario with the inspector shown beside the screen, once
// the run has come to rest: 512 x 176 pixels.
std::vector<platform::Pixel> HeadlessWindowWithPanel(const std::string& script,
                                                     const std::filesystem::path& files_from) {
  testing::ScenarioRun run;
  for (const auto& entry : std::filesystem::directory_iterator(files_from)) {
    if (entry.path().extension() == ".bmp") {
      std::filesystem::copy_file(entry.path(), run.folder.path() / entry.path().filename());
    }
  }
  run.WriteScript(script);
  run.platform.PressAuthorKey(1, platform::AuthorKey::F3);
  run.platform.RequestCloseAt(3000);
  run.Run();
  return run.platform.ShownZoomed();
}

class AuthorKeysWindow : public ::testing::Test {
 protected:
  XvfbDisplay display;
};

TEST_F(AuthorKeysWindow, F2ZoomsByWholeMultiplesAroundTheSameCentreAndBack) {
  MonitorRun run(display);
  const std::string script = BandsScript(run.folder);
  run.folder.Write("kiv_sce.txt", script);
  run.Start();
  ASSERT_EQ(display.WindowSize(run.window), std::make_pair(256, 176));
  const Screenshot normal = run.SettledCapture();
  const auto start_place = display.WindowPosition(run.window);
  const auto centre = Centre(display, run.window);

  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {512, 352}));
  const Screenshot zoomed = run.SettledCapture();
  ASSERT_EQ(zoomed.pixels.size(), 512u * 352u);
  EXPECT_TRUE(zoomed.pixels == Doubled(HeadlessFrame(script, run.folder.path())))
      << "window written to " << DumpHalved(zoomed, "e2e-zoom");
  EXPECT_EQ(Centre(display, run.window), centre);

  // Three times is larger than this screen: still centred where it was, only measured.
  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {768, 528}));
  EXPECT_EQ(Centre(display, run.window), centre);

  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {256, 176}));
  EXPECT_EQ(display.WindowPosition(run.window), start_place);
  EXPECT_TRUE(run.SettledCapture().pixels == normal.pixels);
  // The zoom keys turned no page: A still does, and the script's end ends the run.
  EXPECT_TRUE(run.process->Running());
  display.PressKey(run.window, "z");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(0));
}

// On a screen wide enough for the window at twice its size with the panel: a screenshot takes
// only what lies on the screen.
TEST(AuthorKeysWideWindow, F3WidensByThePanelKeepingTheScreenF12WritesItAloneF2ZoomsTheWhole) {
  XvfbDisplay display(1280, 720);
  MonitorRun run(display);
  const std::string script = BandsScript(run.folder);
  run.folder.Write("kiv_sce.txt", script);
  run.Start();
  ASSERT_EQ(display.WindowSize(run.window), std::make_pair(256, 176));
  const Screenshot normal = run.SettledCapture();
  const auto start_place = display.WindowPosition(run.window);
  const std::vector<platform::Pixel> expected = HeadlessWindowWithPanel(script, run.folder.path());
  ASSERT_EQ(expected.size(), 512u * 176u);

  // The window grows to the right: the screen's pixels stay where they were, the panel is the
  // headless one, pixel for pixel.
  display.PressKey(run.window, "F3");
  ASSERT_TRUE(WaitForSize(display, run.window, {512, 176}));
  EXPECT_EQ(display.WindowPosition(run.window), start_place);
  const Screenshot widened = run.SettledCapture();
  ASSERT_EQ(widened.pixels.size(), 512u * 176u);
  int screen_moved = 0;
  for (int y = 0; y < 176; ++y) {
    for (int x = 0; x < 256; ++x) {
      if (widened.pixels[std::size_t(y) * 512 + std::size_t(x)] !=
          normal.pixels[std::size_t(y) * 256 + std::size_t(x)]) {
        ++screen_moved;
      }
    }
  }
  EXPECT_EQ(screen_moved, 0);
  EXPECT_TRUE(widened.pixels == expected);

  // F12 beside the panel still writes the screen alone.
  display.PressKey(run.window, "F12");
  const std::filesystem::path file = run.folder.path() / "screen-0001.png";
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  const std::optional<platform::RasterImage> picture =
      platform::DecodePngAsRgb(run.folder.Read("screen-0001.png"));
  ASSERT_TRUE(picture.has_value()) << run.folder.Read("output.txt");
  ASSERT_EQ(picture->width * 1000 + picture->height, 256 * 1000 + 176);
  std::vector<platform::Pixel> written;
  for (std::size_t i = 0; i + 2 < picture->bytes.size(); i += 3) {
    written.push_back(platform::Pixel(picture->bytes[i]) << 16 |
                      platform::Pixel(picture->bytes[i + 1]) << 8 | picture->bytes[i + 2]);
  }
  EXPECT_TRUE(written == normal.pixels);

  // F2 zooms the screen and the panel together, each pixel a block.
  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {1024, 352}));
  EXPECT_TRUE(run.SettledCapture().pixels == Zoomed(expected, 512, 2));

  // F3 again takes the panel away at the zoom, the left edge staying put; F2 twice more brings
  // back the first size.
  const auto zoomed_place = display.WindowPosition(run.window);
  display.PressKey(run.window, "F3");
  ASSERT_TRUE(WaitForSize(display, run.window, {512, 352}));
  EXPECT_EQ(display.WindowPosition(run.window), zoomed_place);
  EXPECT_TRUE(run.SettledCapture().pixels == Doubled(normal.pixels));
  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {768, 528}));
  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {256, 176}));
  EXPECT_TRUE(run.SettledCapture().pixels == normal.pixels);
  // None of it turned the page: A still does, and the script's end ends the run.
  EXPECT_TRUE(run.process->Running());
  display.PressKey(run.window, "z");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(0));
}

TEST_F(AuthorKeysWindow, F12WritesTheScreenBesideTheScriptAndSaysItsName) {
  MonitorRun run(display);
  const std::string script = BandsScript(run.folder);
  run.folder.Write("kiv_sce.txt", script);
  run.Start();
  display.PressKey(run.window, "F2");  // the picture is of the screen, not of the zoom
  ASSERT_TRUE(WaitForSize(display, run.window, {512, 352}));
  run.SettledCapture();
  display.PressKey(run.window, "F12");
  const std::filesystem::path file = run.folder.path() / "screen-0001.png";
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_TRUE(std::filesystem::exists(file)) << run.folder.Read("output.txt");
  const std::optional<platform::RasterImage> picture =
      platform::DecodePngAsRgb(run.folder.Read("screen-0001.png"));
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width * 1000 + picture->height, 256 * 1000 + 176);
  std::vector<platform::Pixel> pixels;
  for (std::size_t i = 0; i + 2 < picture->bytes.size(); i += 3) {
    pixels.push_back(platform::Pixel(picture->bytes[i]) << 16 |
                     platform::Pixel(picture->bytes[i + 1]) << 8 | picture->bytes[i + 2]);
  }
  EXPECT_TRUE(pixels == HeadlessFrame(script, run.folder.path()))
      << "picture written to " << testing::DumpScreen(pixels, "e2e-screenshot");
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
  const std::string said = run.folder.Read("output.txt");
  EXPECT_EQ(said, "kiv_moni: screen written to " + file.string() + "\n");
}

// A folder that is gone by the time of the key: one line says so and the monitor plays on.
TEST_F(AuthorKeysWindow, F12WhereTheFolderIsGoneSaysSoAndPlaysOn) {
  MonitorRun run(display);
  testing::TempFolder elsewhere;
  run.folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "page\\n", "//", "/fill", "2",
                                               "/delay", "600000"}));
  run.Start({}, elsewhere.path() / "output.txt");
  run.SettledCapture();
  const std::filesystem::path moved = elsewhere.path() / "moved";
  std::filesystem::rename(run.folder.path(), moved);
  display.PressKey(run.window, "F12");
  std::this_thread::sleep_for(500ms);
  std::filesystem::rename(moved, run.folder.path());
  const std::string said = elsewhere.Read("output.txt");
  EXPECT_EQ(said.rfind("kiv_moni: no picture of the screen: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(run.process->Running());
  display.PressKey(run.window, "z");
  const Screenshot filled = run.SettledCapture();
  EXPECT_TRUE(std::all_of(filled.pixels.begin(), filled.pixels.end(),
                          [](platform::Pixel pixel) { return pixel == 0x555555; }));
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

TEST_F(AuthorKeysWindow, F5PlaysTheEditedScriptInTheSameWindowAtItsZoom) {
  MonitorRun run(display);
  run.folder.Write("kiv_sce.txt",
                   ScriptLines({"*init", "/on", "3", "/fill", "1", "/delay", "600000"}));
  run.Start();
  display.PressKey(run.window, "F2");
  ASSERT_TRUE(WaitForSize(display, run.window, {512, 352}));
  run.SettledCapture();

  // The author saves the edited script and presses F5: switch 3 is off again.
  const std::string edited =
      ScriptLines({"*init", "/if", "3", "kept", "clean", "*kept", "/fill", "3", "/delay", "600000",
                   "*clean", "/msg", "書き直しました\\n", "//", "/exit"});
  run.folder.Write("kiv_sce.txt", edited);
  display.PressKey(run.window, "F5");
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  const std::vector<platform::Pixel> expected = Doubled(HeadlessFrame(edited));
  Screenshot shown = run.SettledCapture();
  while (shown.pixels != expected && std::chrono::steady_clock::now() < deadline) {
    shown = run.SettledCapture();
  }
  EXPECT_TRUE(shown.pixels == expected) << "window written to " << DumpHalved(shown, "e2e-reload");
  EXPECT_EQ(display.FindWindow(kMonitorTitle, 1s), std::optional<unsigned long>(run.window));
  EXPECT_TRUE(run.process->Running());
  display.PressKey(run.window, "z");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(0));
}

// F6 in the real window: the caption says so while it is on, a saved script plays without
// a key, and after F6 again a save is left alone.
TEST_F(AuthorKeysWindow, F6ReloadsTheSavedScriptAndTheCaptionSaysSo) {
  MonitorRun run(display);
  const std::string first = ScriptLines({"*init", "/fill", "1", "/delay", "600000"});
  run.folder.Write("kiv_sce.txt", first);
  run.Start();
  ASSERT_TRUE(run.SettledCapture().pixels == HeadlessFrame(first));

  display.PressKey(run.window, "F6");
  EXPECT_EQ(display.FindTopLevelWindow("Orvane Duvix Monitor (reloads on save)", 5s),
            std::optional<unsigned long>(run.window));
  const std::string saved = ScriptLines({"*init", "/fill", "2", "/delay", "600000"});
  run.folder.Write("kiv_sce.txt", saved);
  // Looked at once a second, played once two looks agree.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  Screenshot shown = run.SettledCapture();
  while (shown.pixels != HeadlessFrame(saved) && std::chrono::steady_clock::now() < deadline) {
    shown = run.SettledCapture();
  }
  EXPECT_TRUE(shown.pixels == HeadlessFrame(saved))
      << "window written to " << testing::DumpScreen(shown.pixels, "e2e-reload-on-save");

  display.PressKey(run.window, "F6");
  EXPECT_EQ(display.FindTopLevelWindow(kMonitorTitle, 5s),
            std::optional<unsigned long>(run.window));
  run.folder.Write("kiv_sce.txt", ScriptLines({"*init", "/fill", "3", "/delay", "600000"}));
  std::this_thread::sleep_for(3s);
  EXPECT_TRUE(run.SettledCapture().pixels == HeadlessFrame(saved)) << "reloaded while off";
  display.RequestClose(run.window);
  EXPECT_EQ(run.process->WaitFor(3s), std::optional<int>(0));
}

}  // namespace
}  // namespace kiv::e2e
