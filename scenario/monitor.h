#pragma once

#include <filesystem>
#include <functional>

#include "platform/platform.h"

namespace kiv::scenario {

class Module1;

// What a tool that plays the scenario itself (the replay) may see of a run: the interpreter
// once it exists, so the tool can read its state while the run goes on, and the interpreter
// at an uncaught failure, before its message box, while the failure's line and label are
// still there to read. Either may be left empty.
struct MonitorWatch {
  std::function<void(const Module1&)> started;
  std::function<void(const Module1&)> failed;
};

// One whole run of the monitor on a platform: the screen set up, the scenario of `folder`
// played to its end. Returns the exit status: 0 after a normal end, non-zero after a failure,
// which has then been shown in a message box.
int RunMonitor(platform::Platform& platform, const std::filesystem::path& folder,
               const MonitorWatch& watch = {});

}  // namespace kiv::scenario
