#pragma once

// The desktop as a run sees it while the monitor plays the author's answers back to where the
// author stood: unseen and at full speed. Between the handheld and the real desktop, it keeps
// to itself what the run shows and plays, gives a clock of its own that jumps over every wait,
// and answers the pad with the keys it is told to hold, sampling by sampling. A close request
// still ends the program at once; the author's other keys wait for the first look once the run
// is live; a message box is for the person at the desk, so the run goes live to show it. Once live,
// everything is the desktop's again, as if nothing stood between, and the clock goes on from where
// it stood, so a wait in progress does not jump.
//
// Nothing here knows of scenarios: the monitor's run says when to go live and which keys the
// pad holds, from the journal it plays.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kiv::platform {

class UnseenPlay final : public Platform {
 public:
  explicit UnseenPlay(Platform& desktop) : desktop_(desktop), music_(*this) {}

  // The run from here on is unseen, until GoLive. Nothing kept from an earlier unseen stretch
  // is left.
  void BeginUnseen();
  // Back to the desktop: the frame the run gave last is shown, the music it would be playing
  // is opened and played from its start, the clock goes on from the virtual one, and the
  // author's keys pressed while unseen reach the next pump. Nothing while live already.
  void GoLive();
  bool Unseen() const { return unseen_; }
  // The run is over: whatever it kept is forgotten (its frame went with its handheld), and
  // the next run starts live.
  void EndRun();

  // The pad's keys at the sampling under way, while unseen; nothing else is held.
  void HoldKeys(const std::set<Key>& keys);

  // A run that has gone this long in real time without reaching something its player is
  // waiting for (MarkProgress) while unseen has `overdue` called from its next pump, once per
  // unseen stretch: a loop without a wait would otherwise never be seen at all.
  void SetOverdue(std::chrono::milliseconds budget, std::function<void()> overdue);
  void MarkProgress() { progress_ = std::chrono::steady_clock::now(); }

  // --- the platform ---
  void OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                  int icon_size) override {
    desktop_.OpenWindow(title_utf8, icon, icon_size);
  }
  void ShowWindow() override { desktop_.ShowWindow(); }
  // The caption and the error lines are the author's, not the run's frames: they reach the
  // desktop while unseen too.
  void SetWindowTitle(std::string_view title_utf8) override { desktop_.SetWindowTitle(title_utf8); }
  void Present(std::span<const Pixel> pixels) override;
  // The author's panel follows the run: while unseen the last one is kept (copied, as its
  // drawer does not keep it) and shown as the run goes live.
  void PresentPanel(std::span<const Pixel> pixels) override;
  void HidePanel() override;
  PumpResult PumpEvents() override;
  bool QueryKey(Key key) override;
  std::uint32_t GetTickCount() override;
  void Pace(std::uint32_t longest_ms) override;
  void ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                      MessageIcon icon) override;
  void WriteErrorLine(std::string_view line_utf8) override { desktop_.WriteErrorLine(line_utf8); }
  MusicDevice& Music() override { return music_; }
  void PlayWave(const std::filesystem::path& file, WaveMode mode) override;

 private:
  // The music device the run is given: the desktop's while live; while unseen, a state of
  // what is open and playing, which GoLive hands to the desktop's.
  class RoutedMusic final : public MusicDevice {
   public:
    explicit RoutedMusic(UnseenPlay& owner) : owner_(owner) {}
    bool Open(const std::filesystem::path& file) override;
    void PlayFromStart() override;
    void Stop() override;
    void Close() override;
    MusicMode Mode() override;

    void Forget() { open_ = playing_ = false; }
    // Opens and plays on the desktop's device what is open and playing here.
    void HandOver(MusicDevice& desktop);

   private:
    UnseenPlay& owner_;
    std::filesystem::path file_;
    bool open_ = false;
    bool playing_ = false;
  };

  Platform& desktop_;
  RoutedMusic music_;
  bool unseen_ = false;
  std::uint32_t virtual_now_ = 0;
  std::uint32_t live_offset_ = 0;  // the run's clock less the desktop's, once live
  // The handheld's back buffer as last given: it lives as long as the run, and is shown only
  // when the run goes live, so nothing is copied while the run draws unseen.
  std::span<const Pixel> kept_frame_;
  std::vector<Pixel> kept_panel_;
  std::uint16_t held_keys_ = 0;  // bit i: Key(i)
  PumpResult deferred_;          // the author's keys pressed while unseen
  std::chrono::steady_clock::time_point last_desktop_pump_{};
  std::chrono::steady_clock::time_point progress_{};
  std::chrono::milliseconds overdue_budget_{4000};
  std::function<void()> overdue_;
  bool overdue_told_ = false;
};

}  // namespace kiv::platform
