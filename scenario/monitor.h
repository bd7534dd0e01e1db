#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace kiv::scenario {

// One whole run of the monitor on a platform: the screen set up, the scenario of `folder`
// played to its end. Returns the exit status: 0 after a normal end, non-zero after a failure,
// which has then been shown in a message box.
int RunMonitor(platform::Platform& platform, const std::filesystem::path& folder);

}  // namespace kiv::scenario
