// The scenario checker over any script: the input is kiv_sce.txt of a folder that also holds
// the demo's pictures and music, so media checks run on real files too.
//
// Properties: the check ends (no crash, no hang, no undefined behaviour); a readable script
// gives findings whose lines lie within the script, counted errors and warnings that add up to
// the findings, and a report and a map that are made without failing; the same script checked
// twice gives the same report.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "author/check_command.h"
#include "author/scenario_checker.h"
#include "author/scenario_map.h"
#include "demo_folder.h"
#include "fuzz_support.h"
#include "platform/midi_file.h"

namespace {

using kiv::fuzz::Violated;

int LineCount(std::string_view script) {
  int lines = 1;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\n' ||
        (script[i] == '\r' && (i + 1 == script.size() || script[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kiv::fuzz::DemoFolder folder;
  const std::string_view script = kiv::fuzz::AsText(data, size);
  kiv::fuzz::WriteFile(folder.path() / "kiv_sce.txt", script);

  const kiv::author::CheckResult result =
      kiv::author::CheckScenario(folder.path(), kiv::platform::MidiFileTicks);
  if (result.unreadable) Violated("a script written a moment ago could not be read");
  const int lines = LineCount(script);
  for (const kiv::author::Diagnostic& found : result.diagnostics) {
    if (found.line < 1 || found.line > lines) Violated("a finding names a line the script lacks");
    if (found.text.empty()) Violated("a finding says nothing");
  }
  if (std::size_t(result.Errors() + result.Warnings()) != result.diagnostics.size()) {
    Violated("the counts do not add up to the findings");
  }
  const std::string report = kiv::author::FormatReport(result, "kiv_sce.txt");
  (void)kiv::author::ScenarioMapDot(result.walk);

  const kiv::author::CheckResult again =
      kiv::author::CheckScenario(folder.path(), kiv::platform::MidiFileTicks);
  if (kiv::author::FormatReport(again, "kiv_sce.txt") != report) {
    Violated("the same script gave another report");
  }
  return 0;
}
