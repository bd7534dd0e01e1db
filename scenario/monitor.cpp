#include "scenario/monitor.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "common/shift_jis.h"
#include "handheld/mod_duvix.h"
#include "scenario/failures.h"
#include "scenario/inspector.h"
#include "scenario/module1.h"
#include "scenario/run_observers.h"

namespace kiv::scenario {

namespace {

struct RunEnd {
  int exit_status = 0;
  bool reload = false;  // the author asked for a new run in the same window
};

// A box shows a few lines: a failure that quotes a field of megabytes is cut, at a character,
// and says how much was left out.
std::string Shortened(std::string text) {
  constexpr std::size_t kMaxBytes = 1000;
  if (text.size() <= kMaxBytes) return text;
  std::size_t cut = kMaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  const std::size_t left_out = text.size() - cut;
  text.resize(cut);
  return text + "... (and " + std::to_string(left_out) + " more bytes)";
}

// A failure no procedure handled: the box says what failed in its own words, then where in
// the script the run stood (the line of the field read last and the current label), so an
// author can go straight to the place; titled with the monitor's caption, error icon.
RunEnd ShowFailure(platform::Platform& platform, RunObserver* observer,
                   std::optional<handheld::Mod_Duvix>& duvix, std::optional<Module1>& interpreter,
                   std::string what) {
  if (interpreter && observer) observer->RunFailed(*interpreter);
  std::string text = Shortened(std::move(what));
  if (interpreter && interpreter->ScriptLine() > 0) {
    text += "\n\n" + std::string(kScriptFileName) + ", line " +
            std::to_string(interpreter->ScriptLine()) + " (label " +
            sjis::ToUtf8Excerpt(interpreter->CurrentLabel(), sjis::kExcerptBytes) + ")";
  }
  // The run ends as through Shutdown: the music stops before the box shows, and the script
  // and the interpreter's texts are let go of, which a run out of memory needs.
  if (duvix) duvix->music().PlayBgm("");
  interpreter.reset();
  platform.ShowMessageBox(handheld::kWindowCaption, text, platform::MessageIcon::Error);
  return {1, false};
}

// One run: a fresh handheld and interpreter, so that nothing of an earlier run (switches,
// music, the picture cache, the text cursor) reaches this one; only the window is kept.
// The text face outlives the runs, opened by the first one that needs it: a missing font is
// then that run's failure, shown as any other.
RunEnd RunOnce(platform::Platform& platform, const std::filesystem::path& folder,
               RunObserver* observer, const ScreenshotHandler& screenshot,
               handheld::Mod_Duvix::WindowStart window, handheld::GlyphFont*& font,
               std::optional<handheld::GlyphFont>& own_font, Inspector& inspector) {
  std::optional<handheld::Mod_Duvix> duvix;
  std::optional<Module1> interpreter;
  bool reload = false;
  try {
    if (font == nullptr) font = &own_font.emplace();
    duvix.emplace(platform, folder, *font);
    inspector.SetFont(font);
    duvix->SetAuthorPanel(&inspector);
    interpreter.emplace(*duvix, folder);
    if (observer) {
      duvix->SetObserver(observer);
      interpreter->SetObserver(observer);
      observer->RunStarted(*interpreter);
    }
    duvix->SetCloseHandler([&] { interpreter->Shutdown(); });
    // A reload ends the run exactly as a close does: files closed, music stopped.
    duvix->SetReloadHandler([&] {
      reload = true;
      interpreter->Shutdown();
    });
    if (screenshot) duvix->SetScreenshotHandler(screenshot);
    duvix->ScreenInit(window);
    interpreter->RunScenario();
  } catch (const ShutdownRequest& request) {
    return {request.exit_status, reload};
  } catch (const std::bad_alloc&) {
    return ShowFailure(platform, observer, duvix, interpreter,
                       "There is not enough memory to play " + std::string(kScriptFileName) + ".");
  } catch (const std::exception& failure) {
    return ShowFailure(platform, observer, duvix, interpreter, failure.what());
  }
  return {0, false};
}

}  // namespace

int RunMonitor(platform::Platform& platform, const std::filesystem::path& folder,
               RunObserver* observer, const ScreenshotHandler& screenshot,
               handheld::GlyphFont* font) {
  using WindowStart = handheld::Mod_Duvix::WindowStart;
  std::optional<handheld::GlyphFont> own_font;
  // Every listener of the runs: the monitor's own author features beside the caller's.
  RunObservers observers;
  Inspector inspector(platform);
  observers.Add(&inspector);
  observers.Add(observer);
  RunObserver* const listener = observers.Listener();
  RunEnd end =
      RunOnce(platform, folder, listener, screenshot, WindowStart::Open, font, own_font, inspector);
  while (end.reload) {
    end = RunOnce(platform, folder, listener, screenshot, WindowStart::AlreadyOpen, font, own_font,
                  inspector);
  }
  return end.exit_status;
}

}  // namespace kiv::scenario
