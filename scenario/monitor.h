#pragma once

#include <filesystem>
#include <functional>
#include <span>

#include "handheld/glyph_font.h"
#include "platform/platform.h"

namespace kiv::scenario {

class RunObserver;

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
// The author's inspector key (F3) shows a panel of the run beside the screen, and hides it
// again (scenario/inspector.h); it stays shown through a reload, and the run sees nothing of it.
//
// A tool that plays the scenario itself (the replay) gives an `observer`, told of every run
// as it goes (each run after a reload starts anew); left null, nobody is told anything.
//
// The text face is opened at the first run and kept for the runs that follow a reload. A
// caller that plays many scenarios in one process (the replay's paths, a fuzzer) may give a
// face of its own to be kept across them all; `font` left null, the monitor opens one.
int RunMonitor(platform::Platform& platform, const std::filesystem::path& folder,
               RunObserver* observer = nullptr, const ScreenshotHandler& screenshot = {},
               handheld::GlyphFont* font = nullptr);

}  // namespace kiv::scenario
