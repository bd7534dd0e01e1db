// The real monitor in a real window on a private X display: found by its title, its drawing
// area measured, its pixels compared with what the headless backend draws for the same
// script, keys sent to it, and its exit status.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;
using testing::ScriptLines;

constexpr const char* kTitle = "Orvane Duvix Monitor";

// A scenario folder holding a copy of the monitor, as an author keeps it.
class MonitorRun {
 public:
  explicit MonitorRun(XvfbDisplay& display) : display_(display) {
    std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  }

  void Start(std::map<std::string, std::string> extra_env = {}) {
    auto env = display_.Environment();
    for (auto& [key, value] : extra_env) env[key] = value;
    process =
        std::make_unique<Process>(std::vector<std::string>{(folder.path() / "kiv_moni").string()},
                                  env, folder.path(), folder.path() / "output.txt");
    auto found = display_.FindWindow(kTitle, 10s);
    ASSERT_TRUE(found.has_value()) << "no window titled " << kTitle;
    window = *found;
  }

  // The window's pixels once they have stopped changing.
  Screenshot SettledCapture() {
    Screenshot last = display_.Capture(window);
    for (int attempt = 0; attempt < 50; ++attempt) {
      std::this_thread::sleep_for(100ms);
      Screenshot now = display_.Capture(window);
      if (now.pixels == last.pixels) return now;
      last = std::move(now);
    }
    return last;
  }

  testing::TempFolder folder;
  std::unique_ptr<Process> process;
  unsigned long window = 0;

 private:
  XvfbDisplay& display_;
};

// What the headless backend shows for the same scenario once its run has come to rest.
std::vector<platform::Pixel> HeadlessFrame(const std::string& script,
                                           const std::filesystem::path& files_from = {}) {
  testing::ScenarioRun run;
  if (!files_from.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(files_from)) {
      if (entry.path().extension() == ".bmp") {
        std::filesystem::copy_file(entry.path(), run.folder.path() / entry.path().filename());
      }
    }
  }
  run.WriteScript(script);
  run.platform.RequestCloseAt(60 * 1000);
  run.Run();
  return run.platform.Shown();
}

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
  display.PressKey(run.window, "z");
  EXPECT_EQ(run.process->WaitFor(5s), std::optional<int>(0));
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

}  // namespace
}  // namespace kiv::e2e
