#pragma once

// The test backend: an in-memory window, a virtual clock that moves only when the program
// waits, a pad scripted against that clock, and records of everything the program showed,
// played and said. Tests run the whole monitor in-process on it.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sequencer_device.h"

namespace kiv::platform {

class HeadlessClock {
 public:
  explicit HeadlessClock(std::uint32_t start) : now_(start), start_(start) {}
  std::uint32_t Now() const { return now_; }
  // Milliseconds of virtual time since the clock was made, not wrapping.
  std::uint64_t Elapsed() const { return elapsed_; }
  void Advance(std::uint32_t ms) {
    now_ += ms;
    elapsed_ += ms;
  }
  std::uint32_t Start() const { return start_; }

 private:
  std::uint32_t now_;
  std::uint32_t start_;
  std::uint64_t elapsed_ = 0;
};

// Plays every file for a fixed length of virtual time, then reports its end; a file that does
// not exist fails to open. Every call is recorded, each written as the sequencer command the
// handheld's music makes of it ("stop midifile ", "open \"PATH\" type sequencer alias
// midifile", "play midifile from 0", "close midifile", "status midifile mode"), the path as
// asked for, so tests and the replay's index read the music in the handheld's own words.
class HeadlessMusicDevice : public SequencerDevice {
 public:
  explicit HeadlessMusicDevice(const HeadlessClock& clock) : clock_(clock) {}
  void SetMusicLength(std::uint64_t ms) { length_ms_ = ms; }
  const std::vector<std::string>& Commands() const { return commands_; }
  void ClearCommands() { commands_.clear(); }
  // How many times a file was started from its beginning.
  int PlayCount() const { return play_count_; }
  bool IsPlaying() const { return loaded_ && started_ && !ReachedEndNow(); }

  bool Open(const std::filesystem::path& file) override;
  void PlayFromStart() override;
  void Stop() override;
  void Close() override;
  MusicMode Mode() override;

 protected:
  bool LoadFile(const std::filesystem::path& file) override;
  void StartPlayer() override;
  void HaltPlayer() override { started_ = false; }
  void UnloadFile() override { loaded_ = false; }
  bool ReachedEnd() override { return ReachedEndNow(); }

 private:
  bool ReachedEndNow() const { return started_ && clock_.Elapsed() - started_at_ >= length_ms_; }

  const HeadlessClock& clock_;
  std::uint64_t length_ms_ = UINT64_MAX;
  std::uint64_t started_at_ = 0;
  bool loaded_ = false;
  bool started_ = false;
  int play_count_ = 0;
  std::vector<std::string> commands_;
};

struct RecordedMessageBox {
  std::string title;  // UTF-8
  std::string text;   // UTF-8, broken into lines as a desktop box shows it
  MessageIcon icon;
};

// The calls of the program that a watcher is told of (see SetCallObserver).
enum class ObservedCall { PumpEvents, QueryKey };

// The keys of the desktop window that are no pad keys, as PumpResult tells them: F2 zooms the
// window, F3 shows or hides the inspector, F5 reloads, Shift+F5 restarts, F6 turns reloading
// on save on or off, F8 asks for the journal, F12 for a picture of the screen.
enum class AuthorKey { F2, F3, F5, ShiftF5, F6, F8, F12 };

struct RecordedWave {
  std::filesystem::path file;
  WaveMode mode;
};

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(std::uint32_t clock_start = 0);

  // --- what a test scripts ---
  // Holds `keys` from virtual time `from` (ms since start) until just before `until`.
  void HoldKeys(std::uint64_t from, std::uint64_t until, std::set<Key> keys);
  // Presses an author key at virtual time `at`; the first pump from then on sees it, as a
  // desktop window's pump sees a key pressed since the one before. Several keys due at the
  // same pump are seen together.
  void PressAuthorKey(std::uint64_t at, AuthorKey key);
  // Asks for the window to close at virtual time `at`.
  void RequestCloseAt(std::uint64_t at) { close_at_ = at; }
  // A run still going after this much virtual time is closed and marked as timed out, so a
  // test that forgets to press a key fails instead of hanging.
  void SetDeadline(std::uint64_t ms) { deadline_ = ms; }
  // The same for a count of PumpEvents calls: the pump that reaches it, and every one after,
  // closes the run and marks it as timed out. Virtual time moves only while the program waits,
  // so a script that loops without waiting (a "/go" back to its own label) is bounded only by
  // this.
  void SetPumpLimit(std::uint64_t pumps) { pump_limit_ = pumps; }
  // From the call on, a pace lets as much virtual time pass as it is allowed, as a desktop's
  // pace sleeps while nothing happens, but never past the next thing scripted (a key held or
  // let go, a close, an author key, the deadline): a run then takes the same turns a desktop
  // run takes, rather than one a millisecond. Off by default, so a test can count the turns of
  // a wait.
  void SetPaceToNextEvent() { pace_to_next_event_ = true; }
  HeadlessMusicDevice& HeadlessMusic() { return music_; }
  // Called at the start of every PumpEvents and QueryKey, before the call works out its
  // answer: a test that acts in the middle of a run (edits the script while it plays) learns
  // there that the program serves its events or asks for a key, and may still script the keys
  // or the close that this very call is to see.
  void SetCallObserver(std::function<void(ObservedCall)> observer) {
    observer_ = std::move(observer);
  }

  // --- what a test inspects ---
  const HeadlessClock& Clock() const { return clock_; }
  const std::string& WindowTitle() const { return title_; }
  bool WindowCreated() const { return created_; }
  bool WindowShown() const { return shown_; }
  const std::vector<IconPixel>& Icon() const { return icon_; }
  int IconSize() const { return icon_size_; }
  // The pixels the window shows now: the last presented frame.
  const std::vector<Pixel>& Shown() const { return shown_pixels_; }
  int PresentCount() const { return present_count_; }
  // The author's panel as the window shows it beside the frame: empty while it is hidden.
  const std::vector<Pixel>& ShownPanel() const { return panel_pixels_; }
  bool PanelShown() const { return !panel_pixels_.empty(); }
  int PanelPresentCount() const { return panel_present_count_; }
  // The window's zoom (1, 2 or 3) and what its drawing area shows at that zoom: the last
  // presented frame and, while it is shown, the panel to its right, every pixel a zoom x zoom
  // block. The area is DrawingAreaWidth() pixels across and kWindowHeight * Zoom() down.
  int Zoom() const { return zoom_; }
  int DrawingAreaWidth() const;
  std::vector<Pixel> ShownZoomed() const;
  std::uint64_t PumpCount() const { return pump_count_; }
  std::uint64_t PaceCount() const { return pace_count_; }
  const std::vector<RecordedMessageBox>& MessageBoxes() const { return message_boxes_; }
  // Every line written for the person who started the program, in order (UTF-8).
  const std::vector<std::string>& ErrorLines() const { return error_lines_; }
  const std::vector<RecordedWave>& Waves() const { return waves_; }
  // From the call on, every pace's `longest_ms` is kept with the virtual time it was asked at
  // (ms since start); off by default, as long runs pace millions of times.
  void RecordPaceLimits() { recording_pace_limits_ = true; }
  struct PaceLimit {
    std::uint64_t at;
    std::uint32_t longest_ms;
  };
  const std::vector<PaceLimit>& PaceLimits() const { return pace_limits_; }
  bool TimedOut() const { return timed_out_; }
  bool CloseDelivered() const { return close_delivered_; }

  // --- the platform ---
  void OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                  int icon_size) override;
  void ShowWindow() override { shown_ = true; }
  void SetWindowTitle(std::string_view title_utf8) override { title_ = title_utf8; }
  void Present(std::span<const Pixel> pixels) override;
  void PresentPanel(std::span<const Pixel> pixels) override;
  void HidePanel() override { panel_pixels_ = {}; }
  PumpResult PumpEvents() override;
  bool QueryKey(Key key) override;
  std::uint32_t GetTickCount() override { return clock_.Now(); }
  // Every pace moves the virtual clock by one millisecond, whatever it was allowed, unless
  // SetPaceToNextEvent was called: the waits loop until their time has passed, so only the
  // number of turns changes with the clock's step.
  void Pace(std::uint32_t longest_ms) override;
  // A test that lets time pass by hand, as any pace does.
  void Pace() { Pace(0); }
  void ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                      MessageIcon icon) override;
  void WriteErrorLine(std::string_view line_utf8) override { error_lines_.emplace_back(line_utf8); }
  MusicDevice& Music() override { return music_; }
  void PlayWave(const std::filesystem::path& file, WaveMode mode) override;

 private:
  struct Hold {
    std::uint64_t from;
    std::uint64_t until;
    std::uint16_t keys;  // bit i: Key(i)
  };
  // Milliseconds from now to the next scripted event, at most `longest`.
  std::uint64_t MsUntilNextEvent(std::uint64_t longest) const;

  HeadlessClock clock_;
  HeadlessMusicDevice music_;
  std::vector<Hold> holds_;
  std::function<void(ObservedCall)> observer_;
  std::vector<std::optional<std::uint64_t>> last_query_;  // per key: when it was last asked
  std::optional<std::uint64_t> close_at_;
  struct AuthorPress {
    std::uint64_t at;
    AuthorKey key;
  };
  std::vector<AuthorPress> author_presses_;  // not yet seen by a pump
  int zoom_ = 1;
  std::uint64_t deadline_ = 30 * 60 * 1000;
  std::uint64_t pump_limit_ = UINT64_MAX;
  bool timed_out_ = false;
  bool close_delivered_ = false;

  std::string title_;
  bool created_ = false;
  bool shown_ = false;
  std::vector<IconPixel> icon_;
  int icon_size_ = 0;
  std::vector<Pixel> shown_pixels_;
  int present_count_ = 0;
  std::vector<Pixel> panel_pixels_;
  int panel_present_count_ = 0;
  std::uint64_t pump_count_ = 0;
  std::uint64_t pace_count_ = 0;
  bool recording_pace_limits_ = false;
  bool pace_to_next_event_ = false;
  std::vector<PaceLimit> pace_limits_;
  std::vector<RecordedMessageBox> message_boxes_;
  std::vector<std::string> error_lines_;
  std::vector<RecordedWave> waves_;
};

}  // namespace kiv::platform
