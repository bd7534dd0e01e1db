/*
 * Makes the SDL platform and hands its ownership to the caller.
 */
#include "apps/desktop_platform.h"

#include "platform/posix/sdl_platform.h"

namespace kiv::apps {

std::unique_ptr<platform::Platform> MakeDesktopPlatform() {
  return std::make_unique<platform::SdlPlatform>();
}

}  // namespace kiv::apps
