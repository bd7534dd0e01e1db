#include "handheld/mod_duvix.h"

#include <algorithm>
#include <array>
#include <utility>

#include "handheld/window_icon.h"

namespace kiv::handheld {

namespace {

using platform::Key;

// The keyboard as the pad, asked in this order.
constexpr std::array<std::pair<Key, PadBits>, 9> kKeyMap = {{
    {Key::Left, PAD_LEFT},
    {Key::Right, PAD_RIGHT},
    {Key::Up, PAD_UP},
    {Key::Down, PAD_DOWN},
    {Key::Z, PAD_A},
    {Key::X, PAD_X},
    {Key::C, PAD_A},
    {Key::Ctrl, PAD_CTRL},
    {Key::Shift, PAD_SHIFT},
}};

}  // namespace

Mod_Duvix::Mod_Duvix(platform::Platform& platform, std::filesystem::path folder)
    : platform_(platform),
      own_font_(std::in_place),
      font_(*own_font_),
      screen_(platform, font_),
      music_(platform),
      pictures_(screen_, std::move(folder)) {}

Mod_Duvix::Mod_Duvix(platform::Platform& platform, std::filesystem::path folder, GlyphFont& font)
    : platform_(platform),
      font_(font),
      screen_(platform, font_),
      music_(platform),
      pictures_(screen_, std::move(folder)) {}

void Mod_Duvix::ScreenInit(WindowStart start) {
  if (start == WindowStart::Open) {
    const WindowIcon icon = MakeWindowIcon();
    platform_.OpenWindow(kWindowCaption, icon.pixels, icon.size);
  }
  screen_.ScreenInit();
  if (start == WindowStart::Open) platform_.ShowWindow();
  screen_.ScreenRefresh();
}

PadBits Mod_Duvix::ReadPad(std::uint32_t longest_wait_ms) {
  // The turns of a poll loop sleep between their samples, which costs nothing: any change of
  // the keys since the sample before ends the sleep, and the sample after it sees the change.
  // The first sample of a wait must not sleep first, though: it is the pad as the wait finds
  // it, and a release wait that slept first would take a fresh press for one still held. A
  // sample continues a loop when the one before it was taken in the same millisecond or the
  // one before; a turn that only pumps in between takes far less.
  const std::uint32_t now = platform_.GetTickCount();
  const bool continues_poll = sampled_ && std::uint32_t(now - last_sample_) <= 1;
  platform_.Pace(continues_poll ? std::min(longest_wait_ms, MsUntilDue(now)) : 0);
  if (observer_) observer_->PadSampling();
  PadBits bits = 0;
  for (const auto& [key, bit] : kKeyMap) {
    if (platform_.QueryKey(key)) bits |= bit;
  }
  last_sample_ = platform_.GetTickCount();
  sampled_ = true;
  return bits;
}

void Mod_Duvix::WaitMs(std::int32_t ms) {
  const std::uint32_t start = platform_.GetTickCount();
  std::uint32_t latest = start;
  // The elapsed time is taken modulo 2^32, so a wait across the clock's wrap lasts as long as
  // any other.
  while (ms > 0 && std::uint32_t(latest - start) < std::uint32_t(ms)) {
    // Asleep until the wait is over or the music timer (or the watch) is due, whichever comes
    // first; a key or a close request wakes it earlier, and the pump below serves it.
    const std::uint32_t left = std::uint32_t(ms) - std::uint32_t(latest - start);
    platform_.Pace(std::min(left, MsUntilDue(latest)));
    latest = platform_.GetTickCount();
    PumpEvents();
  }
}

void Mod_Duvix::PumpEvents() {
  const platform::PumpResult result = platform_.PumpEvents();
  if (result.close_requested && close_handler_) close_handler_();
  // A drawing the program has not shown yet becomes visible whenever the window serves its
  // events, as a repaint of a window with a persistent back buffer does.
  screen_.ScreenRefresh();
  // The picture is of the screen as the window now shows it, and is taken before a reload
  // asked for at the same moment clears it.
  if (result.screenshot_requested && screenshot_handler_) {
    screenshot_handler_(screen_.BackBuffer().pixels);
  }
  // The journal is told before a reload asked for at the same moment ends the run.
  if (result.journal_requested && journal_handler_) journal_handler_();
  const std::uint32_t now = platform_.GetTickCount();
  // The panel keeps up with the run at the pumps the run makes anyway (at least once a second,
  // for the music check), so that the author's looking changes nothing of the run's pace.
  if (panel_) panel_->Serve(result.inspector_toggled, now);
  // Reloading on save goes the way of F5, whatever F5 does.
  if (watch_ && result.watch_toggled) watch_->Toggle(now);
  const bool saved = watch_ && watch_->Look(now);
  // Both at once: the clean restart is the one the author meant last.
  if (result.restart_requested && restart_handler_) restart_handler_();
  if ((result.reload_requested || saved) && reload_handler_) reload_handler_();
  music_.Tick(now);
}

std::uint32_t Mod_Duvix::MsUntilDue(std::uint32_t now) const {
  const std::uint32_t music = music_.MsUntilTick(now);
  return watch_ ? std::min(music, watch_->MsUntilLook(now)) : music;
}

}  // namespace kiv::handheld
