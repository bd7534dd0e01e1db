#include "platform/unseen_play.h"

#include <algorithm>

namespace kiv::platform {

namespace {

// While unseen the desktop is still served now and then, so that a close request ends the
// program and the window answers its repaints; not at every pump, which would cost more than
// the run it serves.
constexpr std::chrono::milliseconds kDesktopPumpInterval{10};

// The longest jump of the virtual clock at one pace. The handheld never asks for more than a
// second (its music timer's interval); a pace without a limit of its own must not wrap the
// 32-bit clock.
constexpr std::uint32_t kLongestJumpMs = 60'000;

}  // namespace

void UnseenPlay::BeginUnseen() {
  virtual_now_ = GetTickCount();
  unseen_ = true;
  kept_frame_ = {};
  kept_panel_.clear();
  held_keys_ = 0;
  deferred_ = {};
  music_.Forget();
  overdue_told_ = false;
  last_desktop_pump_ = {};
  MarkProgress();
}

void UnseenPlay::GoLive() {
  if (!unseen_) return;
  live_offset_ = virtual_now_ - desktop_.GetTickCount();
  unseen_ = false;
  if (!kept_frame_.empty()) desktop_.Present(kept_frame_);
  kept_frame_ = {};
  if (!kept_panel_.empty()) desktop_.PresentPanel(kept_panel_);
  kept_panel_.clear();
  music_.HandOver(desktop_.Music());
}

void UnseenPlay::EndRun() {
  if (unseen_) live_offset_ = virtual_now_ - desktop_.GetTickCount();
  unseen_ = false;
  kept_frame_ = {};
  kept_panel_.clear();
  music_.Forget();
  deferred_ = {};
}

void UnseenPlay::HoldKeys(const std::set<Key>& keys) {
  held_keys_ = 0;
  for (const Key key : keys) held_keys_ |= std::uint16_t(1u << static_cast<unsigned>(key));
}

void UnseenPlay::SetOverdue(std::chrono::milliseconds budget, std::function<void()> overdue) {
  overdue_budget_ = budget;
  overdue_ = std::move(overdue);
}

void UnseenPlay::Present(std::span<const Pixel> pixels) {
  if (unseen_) {
    kept_frame_ = pixels;
    return;
  }
  desktop_.Present(pixels);
}

void UnseenPlay::PresentPanel(std::span<const Pixel> pixels) {
  if (unseen_) {
    kept_panel_.assign(pixels.begin(), pixels.end());
    return;
  }
  desktop_.PresentPanel(pixels);
}

void UnseenPlay::HidePanel() {
  kept_panel_.clear();
  desktop_.HidePanel();
}

PumpResult UnseenPlay::PumpEvents() {
  if (unseen_) {
    const auto now = std::chrono::steady_clock::now();
    if (overdue_ && !overdue_told_ && now - progress_ >= overdue_budget_) {
      overdue_told_ = true;
      overdue_();  // may go live: the pump is then the first live one
    }
  }
  if (unseen_) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_desktop_pump_ < kDesktopPumpInterval) return {};
    last_desktop_pump_ = now;
    const PumpResult seen = desktop_.PumpEvents();
    if (seen.close_requested) return {.close_requested = true};
    deferred_ |= seen;
    return {};
  }
  PumpResult result = deferred_;
  deferred_ = {};
  result |= desktop_.PumpEvents();
  return result;
}

bool UnseenPlay::QueryKey(Key key) {
  if (unseen_) return (held_keys_ >> static_cast<unsigned>(key)) & 1u;
  return desktop_.QueryKey(key);
}

std::uint32_t UnseenPlay::GetTickCount() {
  if (unseen_) return virtual_now_;
  return desktop_.GetTickCount() + live_offset_;
}

void UnseenPlay::Pace(std::uint32_t longest_ms) {
  if (unseen_) {
    // Nothing can happen before what the caller waits for is due: time jumps there.
    virtual_now_ += std::clamp<std::uint32_t>(longest_ms, 1, kLongestJumpMs);
    return;
  }
  desktop_.Pace(longest_ms);
}

void UnseenPlay::ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                                MessageIcon icon) {
  GoLive();
  desktop_.ShowMessageBox(title_utf8, text_utf8, icon);
}

void UnseenPlay::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  if (!unseen_) desktop_.PlayWave(file, mode);
}

bool UnseenPlay::RoutedMusic::Open(const std::filesystem::path& file) {
  if (!owner_.unseen_) return owner_.desktop_.Music().Open(file);
  if (open_) return false;
  // Whether the desktop's device will take the file is for it to say once live; until then
  // the music only has to be remembered.
  file_ = file;
  open_ = true;
  playing_ = false;
  return true;
}

void UnseenPlay::RoutedMusic::PlayFromStart() {
  if (!owner_.unseen_) return owner_.desktop_.Music().PlayFromStart();
  if (open_) playing_ = true;
}

void UnseenPlay::RoutedMusic::Stop() {
  if (!owner_.unseen_) return owner_.desktop_.Music().Stop();
  playing_ = false;
}

void UnseenPlay::RoutedMusic::Close() {
  if (!owner_.unseen_) return owner_.desktop_.Music().Close();
  open_ = playing_ = false;
}

MusicMode UnseenPlay::RoutedMusic::Mode() {
  if (!owner_.unseen_) return owner_.desktop_.Music().Mode();
  if (!open_) return MusicMode::NotOpen;
  return playing_ ? MusicMode::Playing : MusicMode::Stopped;
}

void UnseenPlay::RoutedMusic::HandOver(MusicDevice& desktop) {
  // The desktop's device has nothing open: the run before this one closed its music as it
  // ended, and this one has played none on it yet.
  if (open_ && desktop.Open(file_) && playing_) desktop.PlayFromStart();
  Forget();
}

}  // namespace kiv::platform
