// The scenario encoder: turns kiv_sce.txt in the program's own folder into kiv_sce.kvz for the
// handheld and tells how it went in one message box, or on the console it was started from
// (txt2kvz_report.h).

#include "common/app_folder.h"
#include "encoder/scenario_encoder.h"
#include "platform/file_replace.h"
#include "txt2kvz_report.h"

int main() {
  kiv::platform::FailWritesPastFileSizeLimit();
  kiv::apps::DesktopReporter reporter;
  return kiv::encoder::EncodeScenario(kiv::AppFolder(), reporter);
}
