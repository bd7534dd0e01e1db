#pragma once

#include <filesystem>
#include <functional>
#include <span>

#include "handheld/glyph_font.h"
#include "platform/platform.h"
#include "scenario/journal_player.h"
#include "scenario/module1.h"
#include "scenario/pad_presses.h"

namespace kiv::scenario {

class RunObserver;

// What the author's picture key (F12) does with the screen as the window shows it
// (kWindowWidth x kWindowHeight pixels). The program around the monitor decides where such
// pictures go and in which format; left empty, the key does nothing.
using ScreenshotHandler = std::function<void(std::span<const platform::Pixel> screen)>;

// What the author asked of the monitor's first run (its command line), and where its lines for
// the author go: the journal as --keys (F8), where a reload or the presses stopped short.
struct MonitorSession {
  RunStart start;              // --at, --switches; kept by a reload, dropped by a restart
  std::vector<Press> presses;  // --keys: played unseen from the start, then the run is live
  AuthorNote note;             // one line each; nothing is said without it
};

// The monitor on a platform: the screen set up, the scenario of `folder` played to its end.
// The author's reload key (F5) ends a run as a close would and starts a new one in the same
// window, from the script as it now stands, played back unseen with the journal of the
// player's answers to the wait where the author stood, which is then live; Shift+F5 starts
// the new run from a clean state, as at a new start. A script that cannot be read then fails
// as it would at the start. Returns the exit status of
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
               handheld::GlyphFont* font = nullptr, const MonitorSession& session = {});

}  // namespace kiv::scenario
