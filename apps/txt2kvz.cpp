// The scenario encoder: turns kiv_sce.txt into kiv_sce.kvz for the handheld and tells how it
// went in one message box, or on the console it was started from (txt2kvz_report.h). The
// script is the one beside the program, or in the current folder when the program has none
// beside it (an installed encoder), or in the folder a build script names.

#include <string>
#include <string_view>
#include <vector>

#include "apps/program_text.h"
#include "common/app_folder.h"
#include "common/command_line.h"
#include "common/program_version.h"
#include "encoder/encoder_arguments.h"
#include "encoder/scenario_encoder.h"
#include "platform/file_replace.h"
#include "txt2kvz_report.h"

namespace {

constexpr int kUsageStatus = 2;

}  // namespace

int main(int argc, char** argv) {
  kiv::platform::FailWritesPastFileSizeLimit();
  const std::vector<std::string> given = kiv::Utf8Arguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  std::string error;
  const auto parsed = kiv::encoder::ParseEncoderArguments(arguments, error);
  kiv::apps::DesktopReporter reporter;
  if (!parsed) {
    // Reported as a run's one message is: a build script reads it, a desktop shows it.
    reporter.Show({"TXT2KVZ",
                   "txt2kvz: " + error + "; " + std::string(kiv::Tr(kiv::encoder::kEncoderUsage)),
                   kiv::encoder::MessageIcon::Warning, true});
    return kUsageStatus;
  }
  // Asked from a command line: printed, and no box.
  if (parsed->version) {
    kiv::apps::PrintProgramText(kiv::VersionLine("txt2kvz"));
    return 0;
  }
  if (parsed->help) {
    kiv::apps::PrintProgramText(kiv::Tr(kiv::encoder::kEncoderHelp));
    return 0;
  }
  return kiv::encoder::EncodeScenario(parsed->folder.value_or(kiv::ScenarioFolder()), reporter);
}
