// How fast a jump reads the script: a label search over a script held in memory, the label at
// its very end, against memchr over the same bytes (the floor of any scan). Both report
// bytes/s, so their ratio is the cost per byte of a jump relative to a bare memory scan.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "scenario/script_reader.h"

namespace {

// About `bytes` of a typical script: commands, numbers, story text with Shift-JIS, labels.
std::string TypicalScript(std::size_t bytes) {
  std::string text = "*init\r\n";
  for (int section = 0; text.size() < bytes; ++section) {
    text += "*section" + std::to_string(section) + "\r\n/fill\r\n2\r\n/msg\r\n";
    text += "\x82\xb1\x82\xea\x82\xcd\x81\x41story text, with a comma\\n\r\n";
    text += "\"a quoted, line\"\r\n//\r\n/on,12\r\n/if,12,next,//\r\n";
  }
  return text + "*last\r\n/exit\r\n";
}

void BM_JumpToTheLastLabel(benchmark::State& state) {
  kiv::scenario::ScriptReader reader;
  const std::string script = TypicalScript(std::size_t(state.range(0)));
  reader.OpenText(script);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reader.SeekField("*last"));
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(script.size()));
}
BENCHMARK(BM_JumpToTheLastLabel)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Every field read one after the other, as the command loop and a label missing from the
// script do.
void BM_ReadEveryField(benchmark::State& state) {
  kiv::scenario::ScriptReader reader;
  const std::string script = TypicalScript(std::size_t(state.range(0)));
  reader.OpenText(script);
  for (auto _ : state) {
    reader.Rewind();
    std::size_t fields = 0;
    while (!reader.AtEnd()) fields += reader.ReadFieldView().size();
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(script.size()));
}
BENCHMARK(BM_ReadEveryField)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

void BM_MemchrBaseline(benchmark::State& state) {
  std::string script = TypicalScript(std::size_t(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memchr(script.data(), '\x01', script.size()));
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(script.size()));
}
BENCHMARK(BM_MemchrBaseline)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Opening a 50 MB script against reading the same file in one call.
const std::filesystem::path& BigScript() {
  static const std::filesystem::path path = [] {
    auto file = std::filesystem::temp_directory_path() / "kiv-bench-big-script.txt";
    std::ofstream(file, std::ios::binary) << TypicalScript(50 << 20);
    return file;
  }();
  return path;
}

void BM_OpenScript(benchmark::State& state) {
  for (auto _ : state) {
    kiv::scenario::ScriptReader reader;
    reader.Open(BigScript());
    benchmark::DoNotOptimize(reader.AtEnd());
  }
}
BENCHMARK(BM_OpenScript)->Unit(benchmark::kMillisecond);

void BM_ReadFileBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes(std::filesystem::file_size(BigScript()), '\0');
    std::FILE* file = std::fopen(BigScript().c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
  }
}
BENCHMARK(BM_ReadFileBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
