// The scenario monitor: plays kiv_sce.txt from the folder it is given, or else from the
// program's own folder, or from the current one when no script is beside the program (an
// installed monitor), in a window that imitates the handheld.

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "apps/desktop_platform.h"
#include "apps/program_text.h"
#include "common/app_folder.h"
#include "common/command_line.h"
#include "common/messages.h"
#include "common/program_version.h"
#include "handheld/glyph_font.h"
#include "handheld/mod_duvix.h"
#include "platform/file_replace.h"
#include "platform/png/screenshot.h"
#include "scenario/monitor.h"
#include "scenario/monitor_arguments.h"

namespace {

constexpr int kUsageStatus = 2;

// A wrong argument: one line on standard error, where there is one, and the same in a box,
// since the monitor is a desktop program that a double-click starts without a terminal.
int UsageError(const std::string& error) {
  const std::string line =
      "kiv_moni: " + error + "; " + std::string(kiv::Tr(kiv::scenario::kMonitorUsage));
  std::cerr << line << std::endl;
  try {
    const auto platform = kiv::apps::MakeDesktopPlatform();
    platform->ShowMessageBox(kiv::handheld::kWindowCaption, line,
                             kiv::platform::MessageIcon::Error);
  } catch (const std::exception&) {
    // No desktop to show a box on: the line on standard error is all there is.
  }
  return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  kiv::platform::FailWritesPastFileSizeLimit();
  kiv::PrintUtf8ToConsole();
  const std::vector<std::string> given = kiv::Utf8Arguments(argc, argv);
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  std::string error;
  auto parsed = kiv::scenario::ParseMonitorArguments(arguments, error);
  if (!parsed) return UsageError(error);
  // Asked from a command line: printed, and no window opened.
  if (parsed->version) {
    kiv::apps::PrintProgramText(kiv::VersionLine("kiv_moni"));
    return 0;
  }
  if (parsed->help) {
    kiv::apps::PrintProgramText(kiv::Tr(kiv::scenario::kMonitorHelp));
    return 0;
  }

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
  std::filesystem::path folder = parsed->folder.value_or(kiv::ScenarioFolder());
  // Absolute, so that the failure box of a folder without a script names it in full.
  std::error_code no_cwd;
  if (const auto absolute = std::filesystem::absolute(folder, no_cwd); !no_cwd) folder = absolute;
  // The author's lines (the journal, F8; where a reload stopped) go to standard error, each at
  // once: the author reads them while the window plays on.
  parsed->session.note = [](std::string_view line) { std::cerr << line << std::endl; };
  try {
    // The author's pictures of the screen (F12) go beside the script.
    return kiv::scenario::RunMonitor(*platform, folder, {},
                                     kiv::platform::ScreenshotsInto(folder, std::cerr, "kiv_moni"),
                                     nullptr, parsed->session);
  } catch (const std::bad_alloc&) {
    // Out of memory even for the failure's box.
    std::cerr << "Orvane Duvix Monitor: " << kiv::Tr("not enough memory to play kiv_sce.txt")
              << '\n';
    return 1;
  }
}
