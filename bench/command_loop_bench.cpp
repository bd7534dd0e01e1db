// How fast the command loop walks a script on the headless backend: fields per second for
// plain text fields and for screen fills, each field followed by the loop's pump and refresh.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/repeated_script.h"
#include "platform/headless/headless_platform.h"
#include "scenario/monitor.h"

namespace {

std::filesystem::path WriteScript(const std::string& name, int repeats, const std::string& body) {
  return kiv::bench::WriteRepeatedScript("kiv-bench-" + name, repeats, body);
}

void RunScript(benchmark::State& state, const std::filesystem::path& folder, int fields) {
  for (auto _ : state) {
    kiv::platform::HeadlessPlatform platform;
    if (kiv::scenario::RunMonitor(platform, folder) != 0) state.SkipWithError("run failed");
  }
  state.SetItemsProcessed(state.iterations() * fields);
  state.counters["fields/s"] =
      benchmark::Counter(double(fields) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextFields(benchmark::State& state) {
  const int repeats = int(state.range(0));
  RunScript(state, WriteScript("text", repeats, "just a line of story text\r\n"), repeats);
}
BENCHMARK(BM_TextFields)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FillFields(benchmark::State& state) {
  const int repeats = int(state.range(0));
  // Each fill changes the screen, so each turn presents a frame.
  RunScript(state, WriteScript("fill", repeats, "/fill\r\n1\r\n/fill\r\n2\r\n"), repeats * 4);
}
BENCHMARK(BM_FillFields)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
