/*
 * Runs the monitor for a test and draws the same script headlessly for comparison. The script must
 * be in `folder` before Start launches the process; Start then sets `window`, which SettledCapture
 * reads.
 */
#include "monitor_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kiv::e2e {

using namespace std::chrono_literals;

MonitorRun::MonitorRun(XvfbDisplay& display) : display_(display) {
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
}

void MonitorRun::Start(std::map<std::string, std::string> extra_env,
                       const std::filesystem::path& output_file) {
  auto env = display_.Environment();
  // An entry here replaces the display's own value for the same key.
  for (auto& [key, value] : extra_env) env[key] = value;
  const std::filesystem::path output =
      output_file.empty() ? folder.path() / "output.txt" : output_file;
  std::vector<std::string> argv{(folder.path() / "kiv_moni").string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process = std::make_unique<Process>(argv, env, folder.path(), output);
  auto found = display_.FindWindow(kMonitorTitle, 10s);
  // A failed ASSERT_TRUE returns from Start alone: the calling test goes on, with `window`
  // unchanged.
  ASSERT_TRUE(found.has_value()) << "no window titled " << kMonitorTitle
                                 << "; the monitor said: " << folder.Read("output.txt");
  window = *found;
}

Screenshot MonitorRun::SettledCapture() {
  Screenshot last = display_.Capture(window);
  // Two equal captures 100 ms apart count as settled; after 50 tries, at least 5 s, the latest is
  // returned even if still changing.
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::this_thread::sleep_for(100ms);
    Screenshot now = display_.Capture(window);
    if (now.pixels == last.pixels) return now;
    last = std::move(now);
  }
  return last;
}

std::vector<platform::Pixel> HeadlessFrame(const std::string& script,
                                           const std::filesystem::path& files_from) {
  testing::ScenarioRun run;
  if (!files_from.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(files_from)) {
      // The match is case-sensitive and subfolders are not searched: "a.BMP" stays behind.
      if (entry.path().extension() == ".bmp") {
        std::filesystem::copy_file(entry.path(), run.folder.path() / entry.path().filename());
      }
    }
  }
  run.WriteScript(script);
  // Set before Run, so that a script still waiting, as in a long /delay, is asked to close.
  run.platform.RequestCloseAt(60 * 1000);
  run.Run();
  return run.platform.Shown();
}

}  // namespace kiv::e2e
