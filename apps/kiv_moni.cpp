// The scenario monitor: plays kiv_sce.txt from the program's own folder in a window that
// imitates the handheld.

#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "author/screenshot.h"
#include "common/app_folder.h"
#include "handheld/glyph_font.h"
#include "platform/sdl/sdl_platform.h"
#include "scenario/monitor.h"

int main() {
  std::unique_ptr<kiv::platform::SdlPlatform> platform;
  {
    // The font's lookup gets ready on another core while SDL starts its window system and
    // audio device: both are on the way to the first frame.
    std::jthread font_lookup(&kiv::handheld::PrepareFontLookup);
    try {
      platform = std::make_unique<kiv::platform::SdlPlatform>();
    } catch (const std::exception& failure) {
      std::cerr << "Orvane Duvix Monitor: " << failure.what() << '\n';
      return 1;
    }
  }
  const std::filesystem::path folder = kiv::AppFolder();
  // The author's pictures of the screen (F12) go beside the script.
  return kiv::scenario::RunMonitor(*platform, folder, {},
                                   kiv::author::ScreenshotsInto(folder, std::cerr, "kiv_moni"));
}
