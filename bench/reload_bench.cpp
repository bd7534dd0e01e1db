// How long F5 takes to come back to where the author stood: the edited script read again and
// played unseen, with the journal of the player's answers, to the 200th wait of a 1 MB
// scenario, and its screen shown. The baseline, in the same run, is the first screen of a
// plain start of the same scenario: reading the script and drawing its first page.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "scenario/monitor.h"
#include "scenario/pad_presses.h"
#include "scenario/run_observer.h"

namespace {

constexpr int kPages = 250;
constexpr std::size_t kScriptBytes = 1 << 20;

// Pages that each jump to the next one, with switch commands between them to make up a
// megabyte of script: every jump searches the script from its start, as the interpreter does.
std::filesystem::path WriteScenario() {
  const auto folder = std::filesystem::temp_directory_path() / "kiv-bench-reload";
  std::filesystem::create_directories(folder);
  std::string script = "*init\r\n/go\r\npage0\r\n";
  const std::size_t filler_per_page = kScriptBytes / kPages;
  for (int page = 0; page < kPages; ++page) {
    script += "*page" + std::to_string(page) + "\r\n/msg\r\nThe story goes on: page " +
              std::to_string(page) + ".\\n\r\n//\r\n";
    const std::size_t page_end = script.size() + filler_per_page;
    while (script.size() < page_end) script += "/on\r\n7\r\n/off\r\n7\r\n";
    script += "/go\r\npage" + std::to_string(page + 1) + "\r\n";
  }
  script += "*page" + std::to_string(kPages) + "\r\n/exit\r\n";
  std::ofstream(folder / "kiv_sce.txt", std::ios::binary | std::ios::trunc) << script;
  return folder;
}

const std::filesystem::path& Scenario() {
  static const std::filesystem::path folder = WriteScenario();
  return folder;
}

// Counts the pages the runs reach, so that a figure is never of a run that stopped short.
struct PageCount final : kiv::scenario::RunObserver {
  int pages = 0;
  void WaitBegan(const kiv::scenario::Module1&, const kiv::scenario::WaitBegin& wait) override {
    if (wait.kind == kiv::scenario::WaitKind::Page) ++pages;
  }
};

// One run that shows the wait after `answers` pages turned, then closes.
void ShowWait(benchmark::State& state, int answers) {
  kiv::scenario::MonitorSession session;
  session.presses.assign(std::size_t(answers), kiv::scenario::Press::A);
  bool stopped_short = false;
  session.note = [&](std::string_view) { stopped_short = true; };
  for (auto _ : state) {
    kiv::platform::HeadlessPlatform platform;
    // Due once the run is live: while it plays unseen, the desktop's clock stands still.
    platform.RequestCloseAt(1);
    PageCount count;
    if (kiv::scenario::RunMonitor(platform, Scenario(), &count, {}, nullptr, session) != 0 ||
        stopped_short || count.pages != answers + 1) {
      state.SkipWithError("the run did not reach its wait");
    }
  }
}

void BM_FirstScreen(benchmark::State& state) {
  ShowWait(state, 0);
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

void BM_BackToThe200thWait(benchmark::State& state) {
  ShowWait(state, 199);
}
BENCHMARK(BM_BackToThe200thWait)->Unit(benchmark::kMillisecond);

// The reload itself: the author at the 200th wait presses F5, and the run is played back there
// again. Each iteration is the run that took the author there plus the reload.
void BM_F5AtThe200thWait(benchmark::State& state) {
  kiv::scenario::MonitorSession session;
  session.presses.assign(199, kiv::scenario::Press::A);
  bool stopped_short = false;
  session.note = [&](std::string_view) { stopped_short = true; };
  for (auto _ : state) {
    kiv::platform::HeadlessPlatform platform;
    platform.PressAuthorKey(1, kiv::platform::AuthorKey::F5);
    platform.RequestCloseAt(5);
    PageCount count;
    if (kiv::scenario::RunMonitor(platform, Scenario(), &count, {}, nullptr, session) != 0 ||
        stopped_short || count.pages != 2 * 200) {
      state.SkipWithError("the reload did not come back to its wait");
    }
  }
}
BENCHMARK(BM_F5AtThe200thWait)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
