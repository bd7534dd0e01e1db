// What the author's inspector costs: a command loop that keeps changing what the panel shows
// (labels passed, switches turned), with the panel hidden and shown, against the plain text
// loop of the same length as the baseline of the same run; and one drawing of the panel.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/repeated_script.h"
#include "handheld/glyph_font.h"
#include "platform/headless/headless_platform.h"
#include "scenario/inspector_panel.h"
#include "scenario/monitor.h"

namespace {

std::filesystem::path WriteScript(const std::string& name, int repeats, const std::string& body) {
  return kiv::bench::WriteRepeatedScript("kiv-bench-inspector-" + name, repeats, body);
}

void RunScript(benchmark::State& state, const std::filesystem::path& folder, bool panel) {
  for (auto _ : state) {
    kiv::platform::HeadlessPlatform platform;
    // The virtual clock stands still while the loop runs: let 1 ms pass a pump, so that a
    // shown panel is drawn every 16 pumps. A real loop pumps far more often than once a
    // millisecond, so this is the panel's worst case, not its usual one.
    platform.SetCallObserver([&](kiv::platform::ObservedCall call) {
      if (call == kiv::platform::ObservedCall::PumpEvents) platform.Pace(0);
    });
    if (panel) platform.PressAuthorKey(0, kiv::platform::AuthorKey::F3);
    if (kiv::scenario::RunMonitor(platform, folder) != 0) state.SkipWithError("run failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Five fields a turn of text: the baseline.
void BM_TextTurns(benchmark::State& state) {
  RunScript(state, WriteScript("text", int(state.range(0)), "a\r\nb\r\nc\r\nd\r\ne\r\n"), false);
}
BENCHMARK(BM_TextTurns)->Arg(20000)->Unit(benchmark::kMillisecond);

// Five fields a turn that the inspector hears of: a label passed, a switch on and off.
void BM_SwitchTurns(benchmark::State& state) {
  const auto folder =
      WriteScript("switches", int(state.range(0)), "*x\r\n/on\r\n7\r\n/off\r\n7\r\n");
  RunScript(state, folder, state.range(1) != 0);
}
BENCHMARK(BM_SwitchTurns)
    ->ArgNames({"turns", "panel"})
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_DrawPanel(benchmark::State& state) {
  kiv::handheld::GlyphFont font;
  kiv::scenario::InspectorView view;
  view.label = "*init";
  view.line = 1234;
  view.wait = kiv::scenario::InspectorView::Wait{kiv::scenario::WaitKind::Menu, 3, 0};
  view.music = "theme";
  view.music_state = kiv::scenario::MusicState::Playing;
  view.picture = "title.bmp";
  for (std::size_t i = 0; i < view.switches.size(); i += 3) view.switches[i] = 1;
  view.recently_changed.set(5);
  for (auto _ : state) benchmark::DoNotOptimize(kiv::scenario::DrawInspectorPanel(view, font));
}
BENCHMARK(BM_DrawPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
