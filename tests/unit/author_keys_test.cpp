// The author's keys of the monitor window on the headless backend: the zoom (F2), the picture
// of the screen (F12), the reload (F5) and the restart (Shift+F5), and that none of them reaches
// the scenario.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png/png_image.h"
#include "platform/png/screenshot.h"
#include "scenario/run_observer.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

using platform::AuthorKey;
using platform::ObservedCall;

constexpr platform::Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                          kBlack = 0x000000;

// A picture of the whole screen in four vertical bands: white, light grey, dark grey, black.
std::string FourGreyBands() {
  std::vector<std::uint32_t> pixels(128 * 88);
  for (int y = 0; y < 88; ++y) {
    for (int x = 0; x < 128; ++x) {
      pixels[std::size_t(y) * 128 + std::size_t(x)] =
          std::vector{kWhite, kLightGrey, kDarkGrey, kBlack}[std::size_t(x / 32)];
    }
  }
  return tools::EncodeBmp(128, 88, pixels);
}

std::string OneColourPicture(std::uint32_t colour) {
  return tools::EncodeBmp(128, 88, std::vector<std::uint32_t>(128 * 88, colour));
}

// The run with the monitor's picture key wired as the monitor's program wires it, its notices
// kept.
struct AuthorRun : ScenarioRun {
  std::ostringstream notices;
  std::optional<std::filesystem::path> picture_folder;  // the script's folder unless set

  int RunWithScreenshots() {
    const std::filesystem::path pictures = picture_folder.value_or(folder.path());
    return exit_status =
               scenario::RunMonitor(platform, folder.path(), {},
                                    platform::ScreenshotsInto(pictures, notices, "kiv_moni"));
  }
};

// Each pixel of the shown frame is a zoom x zoom block of the zoomed window.
void ExpectZoomedExactly(const platform::HeadlessPlatform& platform, int zoom) {
  const std::vector<platform::Pixel> zoomed = platform.ShownZoomed();
  const int width = platform::kWindowWidth * zoom;
  ASSERT_EQ(zoomed.size(), std::size_t(width) * std::size_t(platform::kWindowHeight * zoom));
  int wrong = 0;
  for (int y = 0; y < platform::kWindowHeight * zoom; ++y) {
    for (int x = 0; x < width; ++x) {
      const platform::Pixel expected =
          platform.Shown()[std::size_t(y / zoom) * platform::kWindowWidth + std::size_t(x / zoom)];
      if (zoomed[std::size_t(y) * std::size_t(width) + std::size_t(x)] != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "at zoom " << zoom;
}

TEST(ZoomKey, CyclesThroughThreeSizesShowingTheBackBufferInExactBlocks) {
  ScenarioRun run;
  run.folder.Write("bands.bmp", FourGreyBands());
  run.WriteScript(ScriptLines({"*init", "/pic", "bands", "/msg", "page\\n", "//", "/exit"}));
  for (int press = 1; press <= 4; ++press) run.platform.PressAuthorKey(1000 * press, AuthorKey::F2);
  std::vector<int> zooms;  // half a second after each press, and before the first
  run.platform.SetCallObserver([&](ObservedCall call) {
    const std::uint64_t now = run.platform.Clock().Elapsed();
    if (call != ObservedCall::PumpEvents || now < 500 + 1000 * zooms.size()) return;
    zooms.push_back(run.platform.Zoom());
    if (run.platform.Zoom() > 1) ExpectZoomedExactly(run.platform, run.platform.Zoom());
  });
  run.platform.RequestCloseAt(4600);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(zooms, (std::vector{1, 2, 3, 1, 2}));
  // The back buffer keeps its size and its pixels whatever the zoom.
  ASSERT_EQ(run.platform.Shown().size(), std::size_t(256 * 176));
  EXPECT_EQ(run.Logical(40, 10), kLightGrey);
  // At zoom 2, logical pixel (x, y) is the block 4x..4x+3, 4y..4y+3: the message frame's black
  // top row is logical row 56, the picture's dark grey band above it ends at row 55.
  const std::vector<platform::Pixel> zoomed = run.platform.ShownZoomed();
  const auto at = [&](int x, int y) { return zoomed.at(std::size_t(y) * 512 + std::size_t(x)); };
  EXPECT_EQ(at(64 * 4, 223), kDarkGrey);
  EXPECT_EQ(at(64 * 4, 224), kBlack);
  EXPECT_EQ(at(64 * 4 + 3, 227), kBlack);
  EXPECT_EQ(at(4, 228), kWhite);
  EXPECT_EQ(at(3, 228), kBlack);
}

// F2 and F12 are no pad keys: a page that waits for A does not turn, and the run takes the
// same turns on the same virtual clock as one without them.
TEST(AuthorKeys, NeitherPadKeysNorTimeForTheScenario) {
  const std::string script =
      ScriptLines({"*init", "/delay", "1000", "/fill", "2", "/msg", "page\\n", "//", "/exit"});
  AuthorRun plain, pressed;
  for (AuthorRun* run : {&plain, &pressed}) {
    run->WriteScript(script);
    run->platform.RequestCloseAt(3000);
  }
  for (std::uint64_t at : {200, 900, 1500, 2500}) {
    pressed.platform.PressAuthorKey(at, AuthorKey::F2);
    pressed.platform.PressAuthorKey(at + 50, AuthorKey::F12);
  }
  EXPECT_EQ(plain.RunWithScreenshots(), 0);
  EXPECT_EQ(pressed.RunWithScreenshots(), 0);
  EXPECT_TRUE(pressed.platform.Shown() == plain.platform.Shown());
  EXPECT_EQ(pressed.platform.PumpCount(), plain.platform.PumpCount());
  EXPECT_EQ(pressed.platform.PaceCount(), plain.platform.PaceCount());
  EXPECT_EQ(pressed.platform.PresentCount(), plain.platform.PresentCount());
  EXPECT_TRUE(pressed.platform.MessageBoxes().empty());
  EXPECT_EQ(pressed.Logical(64, 20), kDarkGrey);  // the page still waits over the fill
  EXPECT_TRUE(std::filesystem::exists(pressed.folder.path() / "screen-0004.png"));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(ScreenshotKey, WritesTheScreenAsAPngWithTheFourGreysExact) {
  AuthorRun run;
  run.folder.Write("bands.bmp", FourGreyBands());
  run.WriteScript(ScriptLines({"*init", "/pic", "bands", "/msg", "page\\n", "//", "/exit"}));
  run.platform.PressAuthorKey(100, AuthorKey::F2);  // the picture is not zoomed
  run.platform.PressAuthorKey(200, AuthorKey::F12);
  run.platform.RequestCloseAt(300);
  EXPECT_EQ(run.RunWithScreenshots(), 0);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());

  const std::optional<platform::RasterImage> picture =
      platform::DecodePngAsRgb(run.folder.Read("screen-0001.png"));
  ASSERT_TRUE(picture.has_value());
  ASSERT_EQ(picture->width, 256);
  ASSERT_EQ(picture->height, 176);
  const auto rgb = [&](int x, int y) {
    const std::uint8_t* pixel = &picture->bytes[(std::size_t(y) * 256 + std::size_t(x)) * 3];
    return platform::Pixel(pixel[0]) << 16 | platform::Pixel(pixel[1]) << 8 | pixel[2];
  };
  int differing = 0;
  for (int y = 0; y < 176; ++y) {
    for (int x = 0; x < 256; ++x) {
      if (rgb(x, y) != run.Window(x, y)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // The bands and the frame as the eye sees them: 255, 170, 85 and 0.
  EXPECT_EQ(rgb(10, 10), 0xFFFFFFu);
  EXPECT_EQ(rgb(70, 10), 0xAAAAAAu);
  EXPECT_EQ(rgb(130, 10), 0x555555u);
  EXPECT_EQ(rgb(250, 10), 0x000000u);
  EXPECT_EQ(rgb(100, 112), 0x000000u);  // the frame's top
  EXPECT_EQ(rgb(100, 120), 0xFFFFFFu);  // inside the frame

  const std::vector<std::string> notices = Lines(run.notices.str());
  ASSERT_EQ(notices.size(), 1u) << run.notices.str();
  EXPECT_EQ(notices[0],
            "kiv_moni: screen written to " + (run.folder.path() / "screen-0001.png").string());
}

TEST(ScreenshotKey, TakesTheNumberAfterTheHighestThere) {
  AuthorRun run;
  run.folder.Write("screen-0007.png", "an earlier picture");
  run.folder.Write("screen-12.png", "not one of ours: too few digits");
  run.folder.Write("screen-0099.txt", "not a picture");
  run.folder.Write("screen-2147483647.png", "a number no session reaches");
  run.WriteScript(ScriptLines({"*init", "/fill", "1", "/delay", "600000"}));
  run.platform.PressAuthorKey(100, AuthorKey::F12);
  run.platform.PressAuthorKey(200, AuthorKey::F12);
  run.platform.RequestCloseAt(300);
  EXPECT_EQ(run.RunWithScreenshots(), 0);
  EXPECT_EQ(run.folder.Read("screen-0007.png"), "an earlier picture");
  EXPECT_TRUE(std::filesystem::exists(run.folder.path() / "screen-0008.png"));
  EXPECT_TRUE(std::filesystem::exists(run.folder.path() / "screen-0009.png"));
  EXPECT_FALSE(std::filesystem::exists(run.folder.path() / "screen-0013.png"));
  EXPECT_EQ(Lines(run.notices.str()).size(), 2u) << run.notices.str();
  EXPECT_EQ(platform::ScreenshotFileName(10000), "screen-10000.png");
}

// Names that Windows takes for one of ours, whatever their case, count: a new picture must not
// land on one of them. And a folder whose numbers have run out gets no picture, rather than
// one written over the last.
TEST(ScreenshotKey, NeverWritesOverAPictureThere) {
  AuthorRun upper;
  upper.folder.Write("SCREEN-0020.PNG", "renamed by a tool that writes names in capitals");
  upper.WriteScript(ScriptLines({"*init", "/fill", "1", "/delay", "600000"}));
  upper.platform.PressAuthorKey(100, AuthorKey::F12);
  upper.platform.RequestCloseAt(200);
  EXPECT_EQ(upper.RunWithScreenshots(), 0);
  EXPECT_EQ(upper.folder.Read("SCREEN-0020.PNG"),
            "renamed by a tool that writes names in capitals");
  EXPECT_TRUE(std::filesystem::exists(upper.folder.path() / "screen-0021.png"))
      << upper.notices.str();

  AuthorRun full;
  full.folder.Write("screen-99999999.png", "the last number there is");
  full.WriteScript(ScriptLines({"*init", "/fill", "1", "/delay", "600000"}));
  full.platform.PressAuthorKey(100, AuthorKey::F12);
  full.platform.PressAuthorKey(200, AuthorKey::F12);
  full.platform.RequestCloseAt(300);
  EXPECT_EQ(full.RunWithScreenshots(), 0);
  EXPECT_EQ(full.folder.Read("screen-99999999.png"), "the last number there is");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(full.folder.path())) {
    files += entry.path().extension() == ".png";
  }
  EXPECT_EQ(files, 1u);
  const std::vector<std::string> notices = Lines(full.notices.str());
  ASSERT_EQ(notices.size(), 2u) << full.notices.str();
  for (const std::string& notice : notices) {
    EXPECT_EQ(notice.rfind("kiv_moni: no picture of the screen: ", 0), 0u) << notice;
  }
}

// A folder that cannot take the picture: one line says so, the run goes on as before.
TEST(ScreenshotKey, AFolderThatCannotBeWrittenGivesOneLineAndTheRunGoesOn) {
  for (const std::string kind : {"missing", "a file"}) {
    AuthorRun run;
    const std::filesystem::path pictures = run.folder.path() / "pictures";
    if (kind == "a file") run.folder.Write("pictures", "a file where the folder should be");
    run.picture_folder = pictures;
    run.WriteScript(
        ScriptLines({"*init", "/msg", "page\\n", "//", "/fill", "3", "/delay", "600000"}));
    run.platform.PressAuthorKey(100, AuthorKey::F12);
    run.platform.HoldKeys(200, 250, {platform::Key::Z});  // the page still turns after it
    run.platform.RequestCloseAt(400);
    EXPECT_EQ(run.RunWithScreenshots(), 0) << kind;
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << kind;
    EXPECT_EQ(run.Logical(64, 40), kBlack) << kind;
    const std::vector<std::string> notices = Lines(run.notices.str());
    ASSERT_EQ(notices.size(), 1u) << kind << ": " << run.notices.str();
    EXPECT_EQ(notices[0].rfind("kiv_moni: no picture of the screen: ", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("screen-0001.png"), std::string::npos) << notices[0];
  }
}

// The first version of a scenario and the edited one that F5 brings in. The first turns a
// switch on, plays music that ends and restarts and shows a picture; the edited one shows a
// picture of the same name, whose file has changed meanwhile, branches on that switch and
// shows its own text.
const std::vector<std::string> kFirstVersion = {
    "*init", "/on", "5", "/bgm", "song", "/pic", "face", "/msg", "first version\\n", "//", "/exit"};
const std::vector<std::string> kEditedVersion = {
    "*init", "/pic",   "face",   "/if",    "5",    "kept",           "clean", "*kept", "/fill",
    "3",     "/delay", "600000", "*clean", "/msg", "edited text\\n", "//",    "/exit"};

TEST(RestartKey, StartsTheEditedScriptFromACleanStateInTheSameWindow) {
  ScenarioRun run;
  run.folder.Write("song.mid", "MThd");
  run.folder.Write("face.bmp", OneColourPicture(kBlack));
  run.WriteScript(ScriptLines(kFirstVersion));
  run.platform.HeadlessMusic().SetMusicLength(1500);
  int runs = 0;
  std::optional<std::vector<std::string>> commands_before_reload;
  bool edited = false;
  run.platform.SetCallObserver([&](ObservedCall call) {
    if (call != ObservedCall::PumpEvents) return;
    const std::uint64_t now = run.platform.Clock().Elapsed();
    if (!edited && now >= 2500) {
      // Saved by the author's editor while the first version waits at its page.
      run.WriteScript(ScriptLines(kEditedVersion));
      run.folder.Write("face.bmp", OneColourPicture(kLightGrey));
      edited = true;
    }
    // The pump that is to see F5, before it does.
    if (!commands_before_reload && now >= 5000) {
      commands_before_reload = run.platform.HeadlessMusic().Commands();
    }
  });
  run.platform.PressAuthorKey(100, AuthorKey::F2);
  run.platform.PressAuthorKey(5000, AuthorKey::ShiftF5);
  run.platform.RequestCloseAt(9000);
  struct RunCounter : scenario::RunObserver {
    int& runs;
    explicit RunCounter(int& count) : runs(count) {}
    void RunStarted(const scenario::Module1&) override { ++runs; }
  } counter(runs);
  const int status = scenario::RunMonitor(run.platform, run.folder.path(), &counter);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(run.platform.MessageBoxes().empty());
  EXPECT_EQ(run.platform.Zoom(), 2) << "the window was opened again";

  // The first version's music had ended and been started again by its timer, at 2 and 4 s.
  ASSERT_TRUE(commands_before_reload.has_value());
  const std::vector<std::string>& before = *commands_before_reload;
  EXPECT_EQ(std::count(before.begin(), before.end(), "play midifile from 0"), 3);
  // The restart stopped it as a close does, and nothing started it again (the new run's timer
  // is off) until the close at the end stopped the silence once more.
  const std::vector<std::string>& commands = run.platform.HeadlessMusic().Commands();
  ASSERT_GE(commands.size(), before.size());
  EXPECT_EQ(
      std::vector<std::string>(commands.begin() + std::ptrdiff_t(before.size()), commands.end()),
      (std::vector<std::string>{"stop midifile ", "close midifile", "stop midifile ",
                                "close midifile"}));
  EXPECT_FALSE(run.platform.HeadlessMusic().IsPlaying());

  // The picture is the new file (the cache is empty), the switch is off (the page of the
  // clean branch), and the screen is what a fresh start of the edited version shows.
  EXPECT_EQ(run.Logical(64, 20), kLightGrey);
  ScenarioRun fresh;
  fresh.folder.Write("face.bmp", OneColourPicture(kLightGrey));
  fresh.WriteScript(ScriptLines(kEditedVersion));
  fresh.platform.RequestCloseAt(4000);
  EXPECT_EQ(fresh.Run(), 0);
  EXPECT_TRUE(run.platform.Shown() == fresh.platform.Shown())
      << "reloaded: " << DumpScreen(run.platform.Shown(), "reloaded")
      << ", fresh: " << DumpScreen(fresh.platform.Shown(), "fresh");
}

// F5 is served wherever the monitor pumps: in the command loop, in a delay, at a page, in a
// menu and on the error screen.
TEST(ReloadKey, WorksFromEveryPlaceTheRunWaits) {
  struct Case {
    std::string where;
    std::vector<std::string> script;
    std::uint64_t press_at;
  };
  const std::vector<Case> cases = {
      {"a loop without a wait", {"*init", "*loop", "/go", "loop"}, 0},
      {"a delay", {"*init", "/delay", "600000"}, 1000},
      {"a page", {"*init", "/msg", "page\\n", "//"}, 1000},
      {"a menu", {"*init", "/sel", "one", "a", "two", "b", "three", "c", "*a", "*b", "*c"}, 1000},
      {"the error screen", {"*init", "/go", "nowhere"}, 1000},
  };
  for (const Case& each : cases) {
    ScenarioRun run;
    run.WriteScript(ScriptLines(each.script));
    bool edited = false;
    run.platform.SetCallObserver([&](ObservedCall) {
      if (edited) return;
      run.WriteScript(ScriptLines({"*init", "/fill", "2", "/delay", "600000"}));
      edited = true;
    });
    run.platform.PressAuthorKey(each.press_at, AuthorKey::F5);
    run.platform.RequestCloseAt(3000);
    run.platform.SetPumpLimit(1'000'000);
    EXPECT_EQ(run.Run(), 0) << each.where;
    EXPECT_FALSE(run.platform.TimedOut()) << each.where;
    EXPECT_EQ(run.Logical(64, 80), kDarkGrey) << each.where;
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << each.where;
  }
}

TEST(ReloadKey, AScriptThatCannotBeReadFailsAsAtTheStart) {
  ScenarioRun at_start;
  EXPECT_EQ(at_start.Run(), 1);  // no script at all
  ASSERT_EQ(at_start.platform.MessageBoxes().size(), 1u);

  ScenarioRun run;
  run.WriteScript(ScriptLines({"*init", "/delay", "600000"}));
  bool removed = false;
  run.platform.SetCallObserver([&](ObservedCall) {
    if (removed) return;
    std::filesystem::remove(run.folder.path() / "kiv_sce.txt");
    removed = true;
  });
  run.platform.PressAuthorKey(1000, AuthorKey::F5);
  run.platform.RequestCloseAt(3000);
  EXPECT_EQ(run.Run(), 1);
  ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
  const platform::RecordedMessageBox& box = run.platform.MessageBoxes()[0];
  const platform::RecordedMessageBox& expected = at_start.platform.MessageBoxes()[0];
  EXPECT_EQ(box.title, expected.title);
  EXPECT_EQ(box.icon, expected.icon);
  // The same words, about a file in another temporary folder.
  std::string text = box.text;
  const std::string folder_then = at_start.folder.path().string();
  const std::string folder_now = run.folder.path().string();
  std::string expected_text = OnOneLine(expected.text);
  for (std::size_t at; (at = expected_text.find(folder_then)) != std::string::npos;) {
    expected_text.replace(at, folder_then.size(), folder_now);
  }
  EXPECT_EQ(OnOneLine(text), expected_text);
}

}  // namespace
}  // namespace kiv::testing
