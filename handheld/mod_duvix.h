#pragma once

// The imitated handheld as one object per run: its screen and text, pad, clock, music and
// pictures. It knows nothing of scenarios; it reaches the desktop only through the platform.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "handheld/author_panel.h"
#include "handheld/author_watch.h"
#include "handheld/glyph_font.h"
#include "handheld/handheld_observer.h"
#include "handheld/music.h"
#include "handheld/pad.h"
#include "handheld/pictures.h"
#include "handheld/screen.h"
#include "platform/platform.h"

namespace kiv::handheld {

inline constexpr std::string_view kWindowCaption = "Orvane Duvix Monitor";

class Mod_Duvix {
 public:
  // `folder` is where pictures are looked up. Throws FontMissing when no Japanese font is
  // installed.
  Mod_Duvix(platform::Platform& platform, std::filesystem::path folder);
  // The same with a text face that outlives the handheld: a program that plays one run after
  // another (a reload, the replay's paths) opens the font and rasterises each glyph once.
  // Glyphs are the same whichever run made them, so nothing of a run reaches the next.
  Mod_Duvix(platform::Platform& platform, std::filesystem::path folder, GlyphFont& font);

  // How a run finds the window: a first run opens it; a run that follows another in the same
  // window (the author's reload) finds it open and shown, at the place and zoom it has.
  enum class WindowStart { Open, AlreadyOpen };

  // Sets up the screen state and the window, clears the screen and shows the window.
  void ScreenInit(WindowStart start = WindowStart::Open);

  // What a close request of the window runs; it is not expected to return.
  void SetCloseHandler(std::function<void()> handler) { close_handler_ = std::move(handler); }
  // What the author's keys of the window run, which are no pad keys: the reload (F5) and the
  // clean restart (Shift+F5), which like a close are not expected to return; the journal of
  // the player's answers (F8); and the picture of the screen (F12), which is given the screen
  // as the window shows it. A key without a handler does nothing.
  void SetReloadHandler(std::function<void()> handler) { reload_handler_ = std::move(handler); }
  void SetRestartHandler(std::function<void()> handler) { restart_handler_ = std::move(handler); }
  void SetJournalHandler(std::function<void()> handler) { journal_handler_ = std::move(handler); }
  void SetScreenshotHandler(std::function<void(std::span<const platform::Pixel>)> handler) {
    screenshot_handler_ = std::move(handler);
  }

  // What F6 turns on and off, and what the pumps then let look for a reason to reload (which
  // runs the reload handler, as F5 does); null (the default) for nothing.
  void SetWatch(AuthorWatch* watch) { watch_ = watch; }

  // Who is told of the pad's samplings; null (the default) for nobody.
  void SetObserver(HandheldObserver* observer) { observer_ = observer; }
  // The panel the author's inspector key (F3) shows beside the screen; null (the default) for
  // none, and the key does nothing.
  void SetAuthorPanel(AuthorPanel* panel) { panel_ = panel; }

  // The pad as sampled now. A sampling that continues a poll loop first lets time pass until
  // the desktop has news or the music timer (or the watch) is due, so a loop that polls the pad
  // and pumps sleeps while nothing happens; `longest_wait_ms` shortens that sleep for a caller
  // with a rhythm of its own.
  PadBits ReadPad(std::uint32_t longest_wait_ms = platform::kNoWaitLimit);
  std::uint32_t GetTicks() { return platform_.GetTickCount(); }
  // Waits ms milliseconds, pumping the window's events on every turn; 0 or less returns at once.
  void WaitMs(std::int32_t ms);
  // Serves the window's waiting events: repaint, the music timer, a close request, the
  // author's keys.
  void PumpEvents();

  Screen& screen() { return screen_; }
  Music& music() { return music_; }
  Pictures& pictures() { return pictures_; }
  platform::Platform& platform() { return platform_; }

 private:
  // How long from `now` nothing is due inside a pump: the music timer's tick, the watch's look.
  std::uint32_t MsUntilDue(std::uint32_t now) const;

  platform::Platform& platform_;
  std::optional<GlyphFont> own_font_;
  GlyphFont& font_;
  Screen screen_;
  Music music_;
  Pictures pictures_;
  HandheldObserver* observer_ = nullptr;
  AuthorWatch* watch_ = nullptr;
  AuthorPanel* panel_ = nullptr;
  std::function<void()> close_handler_;
  std::function<void()> reload_handler_;
  std::function<void()> restart_handler_;
  std::function<void()> journal_handler_;
  std::function<void(std::span<const platform::Pixel>)> screenshot_handler_;
  bool sampled_ = false;           // the pad has been sampled before
  std::uint32_t last_sample_ = 0;  // the tick count as the last sample ended
};

}  // namespace kiv::handheld
