#include "scenario/monitor.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/app_folder.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "handheld/mod_duvix.h"
#include "platform/unseen_play.h"
#include "scenario/failures.h"
#include "scenario/inspector.h"
#include "scenario/journal.h"
#include "scenario/journal_player.h"
#include "scenario/journal_recorder.h"
#include "scenario/module1.h"
#include "scenario/pad_presses.h"
#include "scenario/reload_on_save.h"
#include "scenario/run_observers.h"

namespace kiv::scenario {

namespace {

// How a run ended, and what the author asked for next in the same window.
enum class Next { Exit, Reload, Restart };

struct RunEnd {
  int exit_status = 0;
  Next next = Next::Exit;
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
  return text + TrFormat("... (and {1} more bytes)", left_out);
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
    text +=
        "\n\n" + TrFormat("{1}, line {2} (label {3})", kScriptFileName, interpreter->ScriptLine(),
                          sjis::ToUtf8Excerpt(interpreter->CurrentLabel(), sjis::kExcerptBytes));
  }
  // The run ends as through Shutdown: the music stops before the box shows, and the script
  // and the interpreter's texts are let go of, which a run out of memory needs.
  if (duvix) duvix->music().PlayBgm("");
  interpreter.reset();
  platform.ShowMessageBox(handheld::kWindowCaption, text, platform::MessageIcon::Error);
  return {1, Next::Exit};
}

// One run: a fresh handheld and interpreter, so that nothing of an earlier run (switches,
// music, the picture cache, the text cursor) reaches this one; only the window is kept.
// The text face outlives the runs, opened by the first one that needs it: a missing font is
// then that run's failure, shown as any other.
struct RunSetup {
  RunObserver* observer = nullptr;
  const ScreenshotHandler& screenshot;
  const std::function<void()>& journal;  // F8
  const RunStart& start;
  ReloadOnSave& reload_on_save;  // F6
  Inspector& inspector;          // F3
};

RunEnd RunOnce(platform::Platform& platform, const std::filesystem::path& folder,
               const RunSetup& setup, handheld::Mod_Duvix::WindowStart window,
               handheld::GlyphFont*& font, std::optional<handheld::GlyphFont>& own_font) {
  RunObserver* const observer = setup.observer;
  std::optional<handheld::Mod_Duvix> duvix;
  std::optional<Module1> interpreter;
  Next next = Next::Exit;
  try {
    if (font == nullptr) font = &own_font.emplace();
    duvix.emplace(platform, folder, *font);
    setup.inspector.SetFont(font);
    duvix->SetAuthorPanel(&setup.inspector);
    interpreter.emplace(*duvix, folder);
    if (observer) {
      duvix->SetObserver(observer);
      interpreter->SetObserver(observer);
      observer->RunStarted(*interpreter);
    }
    duvix->SetCloseHandler([&] { interpreter->Shutdown(); });
    // A reload and a restart end the run exactly as a close does: files closed, music stopped.
    duvix->SetReloadHandler([&] {
      next = Next::Reload;
      interpreter->Shutdown();
    });
    duvix->SetRestartHandler([&] {
      next = Next::Restart;
      interpreter->Shutdown();
    });
    if (setup.journal) duvix->SetJournalHandler(setup.journal);
    if (setup.screenshot) duvix->SetScreenshotHandler(setup.screenshot);
    duvix->SetWatch(&setup.reload_on_save);
    setup.reload_on_save.RunStarting(platform.GetTickCount());
    duvix->ScreenInit(window);
    interpreter->RunScenario(setup.start);
  } catch (const ShutdownRequest& request) {
    return {request.exit_status, next};
  } catch (const std::bad_alloc&) {
    return ShowFailure(platform, observer, duvix, interpreter,
                       TrFormat("There is not enough memory to play {1}.", kScriptFileName));
  } catch (const std::exception& failure) {
    return ShowFailure(platform, observer, duvix, interpreter, failure.what());
  }
  return {0, Next::Exit};
}

// The journal as the monitor's own --keys take it back, with the start the run had.
std::string JournalAsArguments(const RunStart& start, const Journal& journal) {
  std::string arguments;
  if (!start.switches_on.empty()) {
    arguments += "--switches ";
    for (std::size_t i = 0; i < start.switches_on.size(); ++i) {
      if (i > 0) arguments += ',';
      arguments += std::to_string(start.switches_on[i]);
    }
    arguments += ' ';
  }
  if (start.label != RunStart{}.label) {
    const std::string label = sjis::ToUtf8(std::string_view(start.label).substr(1));
    const bool quoted = label.find_first_of(" \t\"") != std::string::npos || label.empty();
    arguments += "--at " + (quoted ? '"' + label + '"' : label) + ' ';
  }
  return arguments + "--keys \"" + PressesText(JournalPresses(journal.entries)) + '"';
}

}  // namespace

int RunMonitor(platform::Platform& platform, const std::filesystem::path& folder,
               RunObserver* observer, const ScreenshotHandler& screenshot,
               handheld::GlyphFont* font, const MonitorSession& session) {
  using WindowStart = handheld::Mod_Duvix::WindowStart;
  std::optional<handheld::GlyphFont> own_font;
  // Every run goes through the unseen desktop, which stands aside while a run is live: a
  // reload, and the author's --keys, play the run back unseen to where the author stands.
  platform::UnseenPlay desktop(platform);
  const AuthorNote& note = session.note;
  JournalRecorder recorder;
  JournalPlayer player(desktop, note);
  // Every listener of the runs: the monitor's own author features beside the caller's.
  RunObservers observers;
  observers.Add(&recorder);
  observers.Add(&player);
  // After the player, which goes live as the wait stood at begins: the panel is drawn then.
  Inspector inspector(desktop);
  inspector.SetJournal(&recorder.Taken());
  observers.Add(&inspector);
  observers.Add(observer);
  RunStart start = session.start;
  const std::function<void()> journal = [&] {
    if (note) note(JournalAsArguments(start, recorder.Taken()));
  };
  player.PlayPresses(session.presses, "--keys");
  WindowStart window = WindowStart::Open;
  // F6's reloading on save: off at the start, kept as the author sets it across the reloads.
  ReloadOnSave reload_on_save(desktop, InFolder(folder, kScriptFileName));
  while (true) {
    const RunSetup setup{observers.Listener(), screenshot, journal, start,
                         reload_on_save,       inspector};
    const RunEnd end = RunOnce(desktop, folder, setup, window, font, own_font);
    desktop.EndRun();
    window = WindowStart::AlreadyOpen;
    if (end.next == Next::Exit && player.EndedSooner()) {
      // The run played back reached the script's end, where nobody can stand: it is played
      // again to the wait answered last, which the author then sees.
      if (note) note(player.EndedSoonerNote());
      std::vector<JournalEntry> answers = recorder.Taken().entries;
      if (answers.empty()) return end.exit_status;
      answers.pop_back();
      player.PlayAnswers(std::move(answers), std::nullopt, "reload");
      continue;
    }
    switch (end.next) {
      case Next::Exit:
        return end.exit_status;
      case Next::Reload:
        player.PlayAnswers(recorder.Taken().entries, recorder.Taken().standing, "reload");
        break;
      case Next::Restart:
        start = {};
        player.PlayNothing();
        break;
    }
  }
}

}  // namespace kiv::scenario
