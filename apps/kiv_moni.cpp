// The scenario monitor: plays kiv_sce.txt from the program's own folder in a window that
// imitates the handheld.

#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <thread>

#include "apps/desktop_platform.h"
#include "common/app_folder.h"
#include "handheld/glyph_font.h"
#include "platform/file_replace.h"
#include "platform/png/screenshot.h"
#include "scenario/monitor.h"

int main() {
  kiv::platform::FailWritesPastFileSizeLimit();
  std::unique_ptr<kiv::platform::Platform> platform;
  {
    // The font's lookup gets ready on another core while the desktop starts its window
    // system and audio device: both are on the way to the first frame.
    std::jthread font_lookup(&kiv::handheld::PrepareFontLookup);
    try {
      platform = kiv::apps::MakeDesktopPlatform();
    } catch (const std::exception& failure) {
      std::cerr << "Orvane Duvix Monitor: " << failure.what() << '\n';
      return 1;
    }
  }
  const std::filesystem::path folder = kiv::AppFolder();
  try {
    // The author's pictures of the screen (F12) go beside the script.
    return kiv::scenario::RunMonitor(*platform, folder, {},
                                     kiv::platform::ScreenshotsInto(folder, std::cerr, "kiv_moni"));
  } catch (const std::bad_alloc&) {
    // Out of memory even for the failure's box.
    std::cerr << "Orvane Duvix Monitor: not enough memory to play kiv_sce.txt\n";
    return 1;
  }
}
