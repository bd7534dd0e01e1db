#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "handheld/glyph_font.h"
#include "platform/platform.h"

namespace kiv::scenario {

class Module1;

// What a tool that plays the scenario itself (the replay) may see of a run: the interpreter
// once it exists, so the tool can read its state while the run goes on, and the interpreter
// at an uncaught failure, before its message box, while the failure's line and label are
// still there to read; and every label the run enters, as it enters it. Any may be left empty.
struct MonitorWatch {
  std::function<void(const Module1&)> started;
  std::function<void(const Module1&)> failed;
  std::function<void(const std::string& label)> label_entered;
};

// What the author's picture key (F12) does with the screen as the window shows it
// (kWindowWidth x kWindowHeight pixels). The program around the monitor decides where such
// pictures go and in which format; left empty, the key does nothing.
using ScreenshotHandler = std::function<void(std::span<const platform::Pixel> screen)>;

// The monitor on a platform: the screen set up, the scenario of `folder` played to its end.
// The author's reload key (F5) ends a run as a close would and starts a new one in the same
// window, from the script as it now stands and from a clean state, as at a new start; a
// script that cannot be read then fails as it would at the start. Returns the exit status of
// the last run: 0 after a normal end, non-zero after a failure, which has then been shown in a
// message box.
//
// The text face is opened at the first run and kept for the runs that follow a reload. A
// caller that plays many scenarios in one process (the replay's paths, a fuzzer) may give a
// face of its own to be kept across them all; `font` left null, the monitor opens one.
int RunMonitor(platform::Platform& platform, const std::filesystem::path& folder,
               const MonitorWatch& watch = {}, const ScreenshotHandler& screenshot = {},
               handheld::GlyphFont* font = nullptr);

}  // namespace kiv::scenario
