#pragma once

// The real desktop on Windows: a Win32 window of the program's own, the keyboard through its
// key messages, the multimedia clock, message boxes, MIDI music through MCI and wave sounds
// through PlaySound. One instance per program.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "platform/win32/mci_music.h"
#include "platform/win32/win32_window.h"

namespace kiv::platform {

class Win32Platform : public Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Throws std::runtime_error when the window cannot be made.
  void OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                  int icon_size) override;
  void ShowWindow() override;
  void SetWindowTitle(std::string_view title_utf8) override;
  void Present(std::span<const Pixel> pixels) override;
  void PresentPanel(std::span<const Pixel> pixels) override;
  void HidePanel() override;
  PumpResult PumpEvents() override;
  bool QueryKey(Key key) override;
  std::uint32_t GetTickCount() override;
  void Pace(std::uint32_t longest_ms) override;
  // Owned by the window once there is one, so it stays in front of it.
  void ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                      MessageIcon icon) override;
  // A program of the desktop has no console of its own: the line goes to its standard error
  // where that leads somewhere, else to the console it was started from, else nowhere.
  void WriteErrorLine(std::string_view line_utf8) override;
  MusicDevice& Music() override { return music_; }
  void PlayWave(const std::filesystem::path& file, WaveMode mode) override;

  // The window, for tests and tools that look at it; null before OpenWindow.
  HWND WindowHandle() const { return window_ ? window_->Handle() : nullptr; }
  // 1, 2 or 3: the zoom the author has chosen with F2.
  int Zoom() const { return window_ ? window_->Zoom() : 1; }
  bool PanelShown() const { return window_ && window_->PanelShown(); }

 private:
  // The clock and the waits tell milliseconds apart only while the system's timer runs at
  // that resolution: for as long as the platform lives.
  struct TimerResolution {
    TimerResolution();
    ~TimerResolution();
  };

  // Serves every message already waiting and gathers what the window was told.
  void ServeWaitingMessages();

  TimerResolution timer_resolution_;
  std::optional<Win32Window> window_;
  MciMusic music_;
  PumpResult unreported_;  // what served messages brought that no pump has returned yet
  bool unqueried_key_change_ = false;
};

}  // namespace kiv::platform
