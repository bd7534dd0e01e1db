#pragma once

// Runs the whole monitor in-process on the headless backend over a scenario folder made for
// one test, and gives access to what the run showed, played and said.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/shift_jis.h"
#include "platform/headless/headless_platform.h"
#include "scenario/monitor.h"
#include "temp_folder.h"

namespace kiv::testing {

// Windows finds a file under any letter case of its name by itself: a name that a script
// spells in another case already opens the file there, and is kept as spelled.
#if defined(_WIN32)
inline constexpr bool kSystemIgnoresCase = true;
#else
inline constexpr bool kSystemIgnoresCase = false;
#endif

// Shift-JIS bytes of a UTF-8 text, for writing scripts and expected texts in tests.
inline std::string Sjis(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

// Joins script lines with CR LF, the line end of scripts written on Windows, and converts the
// text to Shift-JIS.
std::string ScriptLines(const std::vector<std::string>& utf8_lines);

// A message box's text with its line breaks turned into blanks, so that a test finds a phrase
// wherever the box broke it across lines.
std::string OnOneLine(std::string_view box_text);

struct ScenarioRun {
  TempFolder folder;
  platform::HeadlessPlatform platform;
  int exit_status = -1;

  // Writes kiv_sce.txt (already Shift-JIS bytes) into the folder.
  void WriteScript(std::string_view bytes) { folder.Write("kiv_sce.txt", bytes); }
  int Run() { return exit_status = scenario::RunMonitor(platform, folder.path()); }

  // The colour of logical pixel (x, y) as the window shows it, checking that its 2 x 2 block
  // is of one colour.
  platform::Pixel Logical(int x, int y) const;
  platform::Pixel Window(int x, int y) const;
};

// The bytes of a PNG file of the window's pixels (kWindowWidth x kWindowHeight of them).
std::string EncodePng(const std::vector<platform::Pixel>& pixels);

// Writes the window's pixels as a PNG in the temporary folder, for a person to look at when a
// screen test fails; returns the file's path.
std::string DumpScreen(const std::vector<platform::Pixel>& pixels, std::string_view name);

}  // namespace kiv::testing
