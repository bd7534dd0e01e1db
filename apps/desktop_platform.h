#pragma once

// The monitor's desktop on this system: desktop_platform_posix.cpp (the SDL window) on Linux,
// desktop_platform_win32.cpp (the Win32 window) on Windows.

#include <memory>

#include "platform/platform.h"

namespace kiv::apps {

// Throws std::runtime_error when the desktop cannot be started.
std::unique_ptr<platform::Platform> MakeDesktopPlatform();

}  // namespace kiv::apps
