// The author's inspector (F3) on the headless desktop: what its panel shows of a run, its look
// (a golden picture), the window it widens and zooms with the screen, and that the scenario
// sees none of it.

#include "scenario/inspector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/png/png_image.h"
#include "platform/png/screenshot.h"
#include "scenario/inspector_panel.h"
#include "scenario/run_observers.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;
using platform::AuthorKey;
using platform::Key;
using platform::ObservedCall;
using scenario::InspectorView;
using scenario::MusicState;
using scenario::WaitKind;

const fs::path kPanelFixture = fs::path(KIV_INSPECTOR_DIR) / "panel.png";

std::string BlackPicture() {
  return tools::EncodeBmp(128, 88, std::vector<std::uint32_t>(128 * 88, 0));
}

// Answers each page with A and each menu with its first row a few milliseconds after the wait
// begins, as a player would; every wait is noted with the clock, and every end with its pad.
struct Player final : scenario::RunObserver {
  explicit Player(platform::HeadlessPlatform& platform) : platform_(platform) {}

  void WaitBegan(const scenario::Module1&, const scenario::WaitBegin& wait) override {
    const std::uint64_t now = platform_.Clock().Elapsed();
    log.push_back("begin " + std::to_string(int(wait.kind)) + " at " + std::to_string(now) +
                  " after " + std::to_string(platform_.PresentCount()) + " frames");
    frames.push_back(platform_.Shown());
    if (wait.kind == WaitKind::Page || wait.kind == WaitKind::Menu) {
      platform_.HoldKeys(now + 300, now + 320, {Key::Z});
    }
  }
  void WaitEnded(const scenario::Module1&, const scenario::WaitEnd& end) override {
    log.push_back("end " + std::to_string(int(end.kind)) + " at " +
                  std::to_string(platform_.Clock().Elapsed()) + " pad " + std::to_string(end.pad) +
                  " request " + std::to_string(end.request) + " row " + std::to_string(end.chosen));
  }
  void PadSampling() override {
    log.push_back("sample at " + std::to_string(platform_.Clock().Elapsed()));
  }

  std::vector<std::string> log;
  std::vector<std::vector<platform::Pixel>> frames;

 private:
  platform::HeadlessPlatform& platform_;
};

// An inspector of its own beside the monitor's, whose view is taken at each wait as it begins.
struct ViewAtWaits final : scenario::RunObserver {
  explicit ViewAtWaits(platform::HeadlessPlatform& platform)
      : platform_(platform), inspector(platform) {
    observers.Add(&inspector);
    observers.Add(this);
  }
  void WaitBegan(const scenario::Module1&, const scenario::WaitBegin&) override {
    views.push_back(inspector.View(platform_.GetTickCount()));
  }

  platform::HeadlessPlatform& platform_;
  scenario::Inspector inspector;
  scenario::RunObservers observers;
  std::vector<InspectorView> views;
};

std::set<int> SwitchesOn(const InspectorView& view) {
  std::set<int> on;
  for (int number = 0; number < 128; ++number) {
    if (view.switches[std::size_t(number)]) on.insert(number);
  }
  return on;
}

std::set<int> Marked(const InspectorView& view) {
  std::set<int> marked;
  for (int number = 0; number < 128; ++number) {
    if (view.recently_changed[std::size_t(number)]) marked.insert(number);
  }
  return marked;
}

struct ViewCase {
  std::string name;
  std::vector<std::string> script;
  std::size_t wait;  // which wait of the run, from 0
  std::string label;
  int line;
  WaitKind kind;
  int rows_or_ms;
  std::string music;
  MusicState music_state;
  std::string picture;
  std::uint64_t journal_waits;
  std::set<int> on;
  std::set<int> marked;
};

TEST(Inspector, ShowsWhatTheRunTellsOfItsWaitsLabelsSwitchesPictureAndMusic) {
  // clang-format off
  const std::vector<ViewCase> cases = {
      {"a page after switches, a picture and a music",
       {"*init", "/on", "3", "/on", "127", "/pic", "face", "/bgm", "theme", "/msg", "one\\n", "//"},
       0, "*init", 11, WaitKind::Page, 0, "theme", MusicState::Playing, "face.bmp", 0,
       {3, 127}, {3, 127}},
      {"a delay's length as it begins",
       {"*init", "/on", "5", "/delay", "1500", "/msg", "one\\n", "//"},
       0, "*init", 5, WaitKind::Delay, 1500, "", MusicState::None, "", 0, {5}, {5}},
      {"the page after the delay: its mark gone a second after the change",
       {"*init", "/on", "5", "/delay", "1500", "/msg", "one\\n", "//"},
       1, "*init", 7, WaitKind::Page, 0, "", MusicState::None, "", 1, {5}, {}},
      {"a menu's rows after a page answered, in a label passed in sequence",
       {"*init", "/msg", "one\\n", "//", "*next", "/sel", "Go", "a", "Stay", "b", "//", "x", "*a"},
       1, "*next", 12, WaitKind::Menu, 2, "", MusicState::None, "", 1, {}, {}},
      {"a music whose file is missing is silent",
       {"*init", "/bgm", "nowhere", "/msg", "one\\n", "//"},
       0, "*init", 5, WaitKind::Page, 0, "nowhere", MusicState::Silent, "", 0, {}, {}},
      {"a music stopped, a switch turned on and off again",
       {"*init", "/bgm", "theme", "/on", "9", "/!", "/off", "9", "/msg", "one\\n", "//"},
       0, "*init", 10, WaitKind::Page, 0, "theme", MusicState::Stopped, "", 0, {}, {9}},
      {"a music played to its end (the headless music lasts 500 ms)",
       {"*init", "/bgm", "theme", "/delay", "700", "/msg", "one\\n", "//"},
       1, "*init", 7, WaitKind::Page, 0, "theme", MusicState::AtItsEnd, "", 1, {}, {}},
      // The line the error screen names: the jump's, not where the search gave up.
      {"the error screen of a jump to a missing label",
       {"*init", "/go", "nowhere"},
       0, "*init", 3, WaitKind::ErrorScreen, 0, "", MusicState::None, "", 0, {}, {}},
  };
  // clang-format on
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScenarioRun run;
    run.folder.Write("face.bmp", BlackPicture());
    run.folder.Write("theme.mid", "not played headless");
    run.WriteScript(ScriptLines(c.script));
    run.platform.HeadlessMusic().SetMusicLength(500);
    Player player(run.platform);
    ViewAtWaits views(run.platform);
    views.observers.Add(&player);
    run.platform.RequestCloseAt(5000);
    run.exit_status = scenario::RunMonitor(run.platform, run.folder.path(), &views.observers);
    ASSERT_GT(views.views.size(), c.wait);
    const InspectorView& view = views.views[c.wait];
    EXPECT_EQ(view.label, Sjis(c.label));
    EXPECT_EQ(view.line, c.line);
    ASSERT_TRUE(view.wait.has_value());
    EXPECT_EQ(view.wait->kind, c.kind);
    EXPECT_EQ(c.kind == WaitKind::Menu ? view.wait->rows : view.wait->ms, c.rows_or_ms);
    EXPECT_EQ(view.music, c.music);
    EXPECT_EQ(view.music_state, c.music_state);
    EXPECT_EQ(view.picture, c.picture);
    EXPECT_EQ(view.journal_waits, c.journal_waits);
    EXPECT_EQ(SwitchesOn(view), c.on);
    EXPECT_EQ(Marked(view), c.marked);
  }
}

// The panel's golden picture: a PNG of kPanelWidth x 176 red green blue pixels.
std::vector<std::uint8_t> Rgb(const std::vector<platform::Pixel>& pixels) {
  std::vector<std::uint8_t> bytes;
  for (const platform::Pixel pixel : pixels) {
    bytes.push_back(std::uint8_t(pixel >> 16));
    bytes.push_back(std::uint8_t(pixel >> 8));
    bytes.push_back(std::uint8_t(pixel));
  }
  return bytes;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool Remaking() {
  const char* value = std::getenv("KIV_REMAKE_SCREENS");
  return value && *value && std::string_view(value) != "0";
}

// The panel of a run that has changed switches a second and a half apart, shown a picture,
// started a music, answered one page, passed into a label of full-width characters and waited
// out a delay (which the journal does not keep: nobody answers it).
TEST(Inspector, PanelLooksAsItsGoldenPicture) {
#if defined(_WIN32)
  GTEST_SKIP() << "the golden picture holds the glyphs of the Linux face and rasteriser";
#endif
  ScenarioRun run;
  run.folder.Write("face.bmp", BlackPicture());
  run.folder.Write("theme.mid", "not played headless");
  run.WriteScript(ScriptLines({"*init",    "/on", "0",       "/on",     "17",   "/on",   "42",
                               "/on",      "127", "/pic",    "face",    "/bgm", "theme", "/msg",
                               "hello\\n", "//",  "*森の道", "/delay",  "1500", "/on",   "64",
                               "/off",     "17",  "/msg",    "page\\n", "//"}));
  run.platform.PressAuthorKey(10, AuthorKey::F3);
  run.platform.HoldKeys(100, 200, {Key::Z});
  run.platform.RequestCloseAt(2000);
  EXPECT_EQ(run.Run(), 0);
  ASSERT_TRUE(run.platform.PanelShown());
  const platform::RasterImage actual{platform::kPanelWidth, platform::kWindowHeight, 3,
                                     Rgb(run.platform.ShownPanel())};
  if (Remaking()) {
    std::ofstream(kPanelFixture, std::ios::binary) << platform::EncodePng(actual);
    GTEST_SKIP() << "wrote " << kPanelFixture;
  }
  const std::optional<platform::RasterImage> expected =
      platform::DecodePngAsRgb(ReadFile(kPanelFixture));
  ASSERT_TRUE(expected.has_value()) << kPanelFixture;
  if (*expected == actual) return;
  const std::string shown = DumpScreen(run.platform.ShownPanel(), "inspector-panel");
  ADD_FAILURE() << "the panel differs from " << kPanelFixture << "; it is written to " << shown;
}

// A switch's ring shows while it is new and goes once its second is over, while the page
// still waits and nothing else changes.
TEST(Inspector, ChangedSwitchMarkGoesAfterItsSecond) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/on", "5", "/msg", "page\\n", "//"}));
  run.platform.PressAuthorKey(10, AuthorKey::F3);
  // The ring's top left pixel, around switch 5 in the first row.
  const auto ring = [&] {
    const int x = scenario::kGridLeft + 5 * scenario::kGridCellWidth, y = scenario::kGridTop;
    return run.platform.ShownPanel().at(std::size_t(y) * platform::kPanelWidth + std::size_t(x));
  };
  std::vector<platform::Pixel> rings;  // at 500 ms and at 2100 ms
  run.platform.SetCallObserver([&](ObservedCall call) {
    const std::uint64_t now = run.platform.Clock().Elapsed();
    if (call == ObservedCall::PumpEvents && rings.size() < 2 && now >= 500 + 1600 * rings.size()) {
      rings.push_back(ring());
    }
  });
  run.platform.RequestCloseAt(2500);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(rings, (std::vector<platform::Pixel>{0xD00000, 0xFFFFFF}));
}

// F3 widens the window by the panel and narrows it again; F2 zooms the whole, each pixel of
// the screen and of the panel a block; F12 still writes the screen alone.
TEST(Inspector, KeyWidensTheWindowKeepingTheScreenAndTheZoomScalesTheWhole) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/fill", "2", "/msg", "page\\n", "//"}));
  std::ostringstream notices;
  run.platform.PressAuthorKey(100, AuthorKey::F3);
  run.platform.PressAuthorKey(200, AuthorKey::F12);
  run.platform.PressAuthorKey(300, AuthorKey::F2);
  run.platform.PressAuthorKey(400, AuthorKey::F3);
  // The drawing area's width at 50 ms (plain), 150 (the panel), 350 (zoomed) and 450 (the
  // panel gone).
  const std::vector<std::uint64_t> looks = {50, 150, 350, 450};
  std::vector<int> widths;
  run.platform.SetCallObserver([&](ObservedCall call) {
    const std::uint64_t now = run.platform.Clock().Elapsed();
    if (call != ObservedCall::PumpEvents || widths.size() == looks.size() ||
        now < looks[widths.size()]) {
      return;
    }
    const auto& platform = run.platform;
    const int zoom = platform.Zoom();
    widths.push_back(platform.DrawingAreaWidth());
    // Every pixel the window shows is the block of the screen's or the panel's pixel.
    const std::vector<platform::Pixel> shown = platform.ShownZoomed();
    const int width = platform.DrawingAreaWidth();
    ASSERT_EQ(shown.size(), std::size_t(width) * std::size_t(176 * zoom));
    int wrong = 0;
    for (int y = 0; y < 176 * zoom; ++y) {
      for (int x = 0; x < width; ++x) {
        const int px = x / zoom, py = y / zoom;
        const platform::Pixel expected =
            px < 256 ? platform.Shown()[std::size_t(py) * 256 + std::size_t(px)]
                     : platform.ShownPanel()[std::size_t(py) * platform::kPanelWidth +
                                             std::size_t(px - 256)];
        if (shown[std::size_t(y) * std::size_t(width) + std::size_t(x)] != expected) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << "at " << now << " ms";
  });
  run.platform.RequestCloseAt(500);
  EXPECT_EQ(scenario::RunMonitor(run.platform, run.folder.path(), nullptr,
                                 platform::ScreenshotsInto(run.folder.path(), notices, "kiv_moni")),
            0);
  EXPECT_EQ(widths, (std::vector{256, 512, 1024, 512}));
  EXPECT_FALSE(run.platform.PanelShown());
  const std::optional<platform::RasterImage> picture =
      platform::DecodePngAsRgb(run.folder.Read("screen-0001.png"));
  ASSERT_TRUE(picture.has_value()) << notices.str();
  EXPECT_EQ(picture->width, 256);
  EXPECT_EQ(picture->height, 176);
  EXPECT_EQ(picture->bytes, Rgb(run.platform.Shown()));
}

// A reload (F5) starts a new run in the same window: the panel stays beside it, drawn anew.
TEST(Inspector, PanelStaysShownThroughAReload) {
  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/on", "3", "/msg", "page\\n", "//"}));
  run.platform.PressAuthorKey(10, AuthorKey::F3);
  run.platform.PressAuthorKey(500, AuthorKey::F5);
  int drawn_before_reload = -1;
  run.platform.SetCallObserver([&](ObservedCall call) {
    if (call == ObservedCall::PumpEvents && drawn_before_reload < 0 &&
        run.platform.Clock().Elapsed() >= 400) {
      drawn_before_reload = run.platform.PanelPresentCount();
    }
  });
  run.platform.RequestCloseAt(1500);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.platform.PanelShown());
  EXPECT_GT(drawn_before_reload, 0);
  EXPECT_GT(run.platform.PanelPresentCount(), drawn_before_reload);
}

// The panel shown, hidden and shown again through pages, a menu and a delay: the scenario
// draws the same frames at the same moments, samples the pad as often and reads the same
// answers, as without the panel.
TEST(Inspector, ScenarioSeesTheSameFramesTimingAndPad) {
  const std::string script =
      ScriptLines({"*init", "/on",  "4",    "/msg",   "one\\n", "//",    "/delay", "1200", "/fill",
                   "1",     "/sel", "Go",   "a",      "Stay",   "b",     "//",     "x",    "*a",
                   "/on",   "8",    "/msg", "two\\n", "//",     "/exit", "*b",     "/exit"});
  ScenarioRun plain, inspected;
  Player plain_player(plain.platform), inspected_player(inspected.platform);
  for (ScenarioRun* run : {&plain, &inspected}) {
    run->WriteScript(script);
    run->platform.RequestCloseAt(10'000);
  }
  for (std::uint64_t at : {5, 700, 1100, 1900})
    inspected.platform.PressAuthorKey(at, AuthorKey::F3);
  EXPECT_EQ(scenario::RunMonitor(plain.platform, plain.folder.path(), &plain_player), 0);
  EXPECT_EQ(scenario::RunMonitor(inspected.platform, inspected.folder.path(), &inspected_player),
            0);
  EXPECT_GT(inspected.platform.PanelPresentCount(), 2);
  EXPECT_EQ(plain.platform.PanelPresentCount(), 0);
  EXPECT_EQ(inspected_player.log, plain_player.log);
  EXPECT_TRUE(inspected_player.frames == plain_player.frames);
  EXPECT_TRUE(inspected.platform.Shown() == plain.platform.Shown());
  EXPECT_EQ(inspected.platform.Clock().Elapsed(), plain.platform.Clock().Elapsed());
  EXPECT_EQ(inspected.platform.PumpCount(), plain.platform.PumpCount());
  EXPECT_EQ(inspected.platform.PaceCount(), plain.platform.PaceCount());
  EXPECT_EQ(inspected.platform.PresentCount(), plain.platform.PresentCount());
}

}  // namespace
}  // namespace kiv::testing
