/*
 * Each call makes a new Win32Platform, owned by the caller alone.
 */
#include "apps/desktop_platform.h"

#include "platform/win32/win32_platform.h"

namespace kiv::apps {

std::unique_ptr<platform::Platform> MakeDesktopPlatform() {
  return std::make_unique<platform::Win32Platform>();
}

}  // namespace kiv::apps
