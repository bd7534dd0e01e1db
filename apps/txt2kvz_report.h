#pragma once

// How txt2kvz shows the one message of its run on this desktop: txt2kvz_report_sdl.cpp on
// Linux, txt2kvz_report_win32.cpp on Windows.

#include "encoder/scenario_encoder.h"

namespace kiv::apps {

class DesktopReporter final : public encoder::Reporter {
 public:
  void Show(const encoder::Message& message) override;
};

}  // namespace kiv::apps
