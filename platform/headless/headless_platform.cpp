/*
 * Keeps the window, keys, sounds and music in memory, all timed by one virtual clock. Pace is what
 * moves that clock; PumpEvents and QueryKey compare the scripted presses, holds and close with it,
 * and the music device measures its playing time by it. A run therefore advances only if the
 * program keeps pacing between its pumps and queries.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <system_error>

#include "common/message_text.h"
#include "common/utf8_path.h"
#include "platform/window_zoom.h"

namespace kiv::platform {

namespace {
// One slot per Key value, Left to Shift. QueryKey indexes last_query_ by the key with no bounds
// check, so a key added to the enum needs a higher count here.
constexpr std::size_t kKeyCount = 9;
}

// The command is recorded before the base class acts, so an open that fails still leaves its line.
bool HeadlessMusicDevice::Open(const std::filesystem::path& file) {
  commands_.push_back("open \"" + Utf8FromPath(file) + "\" type sequencer alias midifile");
  return SequencerDevice::Open(file);
}

void HeadlessMusicDevice::PlayFromStart() {
  commands_.emplace_back("play midifile from 0");
  SequencerDevice::PlayFromStart();
}

void HeadlessMusicDevice::Stop() {
  commands_.emplace_back("stop midifile ");
  SequencerDevice::Stop();
}

void HeadlessMusicDevice::Close() {
  commands_.emplace_back("close midifile");
  SequencerDevice::Close();
}

// Asking is recorded too, so a loop that polls the mode adds a line per turn.
MusicMode HeadlessMusicDevice::Mode() {
  commands_.emplace_back("status midifile mode");
  return SequencerDevice::Mode();
}

bool HeadlessMusicDevice::LoadFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload turns a failed lookup into false instead of an exception. The contents
  // are not read.
  loaded_ = std::filesystem::is_regular_file(file, error);
  started_ = false;
  return loaded_;
}

void HeadlessMusicDevice::StartPlayer() {
  started_ = true;
  // The end is measured from here, so a replay gets its full length again: with a length of 500, a
  // start at 200 ends at 700.
  started_at_ = clock_.Elapsed();
  ++play_count_;
}

HeadlessPlatform::HeadlessPlatform(std::uint32_t clock_start)
    : clock_(clock_start), music_(clock_), last_query_(kKeyCount) {}

void HeadlessPlatform::HoldKeys(std::uint64_t from, std::uint64_t until, std::set<Key> keys) {
  std::uint16_t bits = 0;
  // Left is 0 and Z is 4, so holding both gives 0x11.
  for (const Key key : keys) bits |= std::uint16_t(1u << static_cast<unsigned>(key));
  holds_.push_back({from, until, bits});
}

std::uint64_t HeadlessPlatform::MsUntilNextEvent(std::uint64_t longest) const {
  const std::uint64_t now = clock_.Elapsed();
  std::uint64_t next = now + longest;
  const auto consider = [&](std::uint64_t at) {
    // Only times still ahead count; a past one would make the subtraction below wrap. At 100 with
    // a limit of 50, a hold from 120 to 140 gives 20.
    if (at > now && at < next) next = at;
  };
  for (const Hold& hold : holds_) {
    consider(hold.from);
    consider(hold.until);
  }
  for (const AuthorPress& press : author_presses_) consider(press.at);
  if (close_at_) consider(*close_at_);
  consider(deadline_);
  return next - now;
}

void HeadlessPlatform::Pace(std::uint32_t longest_ms) {
  if (recording_pace_limits_) pace_limits_.push_back({clock_.Elapsed(), longest_ms});
  const std::uint64_t now = clock_.Elapsed();
  // Once the close is due, the run is only on its way to the pump that delivers it.
  const bool closing = now >= deadline_ || (close_at_ && now >= *close_at_);
  std::uint64_t step = 1;
  if (pace_to_next_event_ && !closing) {
    // A limit of 0, or nothing left to wait for, would give 0; the floor of 1 keeps waiting loops
    // moving.
    step = std::max<std::uint64_t>(1, MsUntilNextEvent(longest_ms));
  }
  // The cast loses nothing, as the step is 1 or at most the 32-bit limit.
  clock_.Advance(std::uint32_t(step));
  ++pace_count_;
}

void HeadlessPlatform::OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                                  int icon_size) {
  title_ = title_utf8;
  icon_.assign(icon.begin(), icon.end());
  icon_size_ = icon_size;
  created_ = true;
  zoom_ = 1;  // a new window opens at its normal size, without the panel
  shown_pixels_.assign(std::size_t(kWindowWidth) * kWindowHeight, 0);
  panel_pixels_ = {};
}

void HeadlessPlatform::Present(std::span<const Pixel> pixels) {
  shown_pixels_.assign(pixels.begin(), pixels.end());
  ++present_count_;
}

void HeadlessPlatform::PressAuthorKey(std::uint64_t at, AuthorKey key) {
  author_presses_.push_back({at, key});
}

void HeadlessPlatform::PresentPanel(std::span<const Pixel> pixels) {
  // The buffer has its full size whatever was passed: a short span leaves the rest 0, a long one
  // is cut. It is never empty afterwards, which is how PanelShown knows the panel is up.
  panel_pixels_.assign(std::size_t(kPanelWidth) * kWindowHeight, 0);
  std::copy_n(pixels.begin(), std::min(pixels.size(), panel_pixels_.size()), panel_pixels_.begin());
  ++panel_present_count_;
}

int HeadlessPlatform::DrawingAreaWidth() const {
  // The qualifier reaches the free function, which this member's name would otherwise hide.
  return platform::DrawingAreaWidth(PanelShown()) * zoom_;
}

std::vector<Pixel> HeadlessPlatform::ShownZoomed() const {
  std::vector<Pixel> shown;
  ComposeDrawingArea(shown_pixels_, panel_pixels_, zoom_, shown);
  return shown;
}

PumpResult HeadlessPlatform::PumpEvents() {
  if (observer_) observer_(ObservedCall::PumpEvents);
  ++pump_count_;
  const std::uint64_t now = clock_.Elapsed();
  if (now >= deadline_ || pump_count_ >= pump_limit_) timed_out_ = true;
  // timed_out_ is never cleared, so later pumps close as well. Returning here leaves author
  // presses that are due in the list, unreported.
  if (timed_out_ || (close_at_ && now >= *close_at_)) {
    close_delivered_ = true;
    return {.close_requested = true};
  }
  PumpResult result;
  // Returning true removes a press, so one pump alone acts on it. Two F3 presses due together
  // cancel out, while two F5 presses merge into one request.
  std::erase_if(author_presses_, [&](const AuthorPress& press) {
    if (press.at > now) return false;
    switch (press.key) {
      case AuthorKey::F2:
        zoom_ = NextZoom(zoom_);  // the window's own business, as on the desktop
        break;
      case AuthorKey::F3:
        result.inspector_toggled = !result.inspector_toggled;
        break;
      case AuthorKey::F5:
        result.reload_requested = true;
        break;
      case AuthorKey::ShiftF5:
        result.restart_requested = true;
        break;
      case AuthorKey::F6:
        result.watch_toggled = !result.watch_toggled;
        break;
      case AuthorKey::F8:
        result.journal_requested = true;
        break;
      case AuthorKey::F12:
        result.screenshot_requested = true;
        break;
    }
    return true;
  });
  return result;
}

bool HeadlessPlatform::QueryKey(Key key) {
  if (observer_) observer_(ObservedCall::QueryKey);
  const std::uint64_t now = clock_.Elapsed();
  auto& last = last_query_[static_cast<std::size_t>(key)];
  const bool down = std::any_of(holds_.begin(), holds_.end(), [&](const Hold& hold) {
    if ((hold.keys & (1u << static_cast<unsigned>(key))) == 0) return false;
    const bool held_now = hold.from <= now && now < hold.until;
    // A press that began after the previous query of this key counts even when it is over.
    const bool pressed_since = hold.from <= now && (!last || hold.from > *last);
    // With a hold from 100 to 110 and queries at 90, 150 and 151, the second answers true and the
    // third false.
    return held_now || pressed_since;
  });
  // Stored only after the search, which still needs the previous query's time.
  last = now;
  return down;
}

void HeadlessPlatform::ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                                      MessageIcon icon) {
  // Broken into lines as the desktop's box shows it.
  message_boxes_.push_back({std::string(title_utf8), WrapMessageText(text_utf8), icon});
}

// Only recorded: even WaveMode::Wait returns at once, with no virtual time passed.
void HeadlessPlatform::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  waves_.push_back({file, mode});
}

}  // namespace kiv::platform
