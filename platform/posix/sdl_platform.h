#pragma once

// The real desktop: an SDL2 window on SDL's software framebuffer, the keyboard, SDL's clock,
// message boxes, and sound through one SDL2_mixer device carrying FluidSynth music and wave
// sounds. One instance per program.

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/posix/desktop_connection.h"
#include "platform/posix/fluid_sequencer.h"
#include "platform/posix/mixer_audio.h"
#include "platform/posix/sdl_keyboard.h"
#include "platform/posix/sdl_window.h"

namespace kiv::platform {

class SdlPlatform : public Platform {
 public:
  // Starts SDL's video and audio. Without a display it still starts, so that message boxes
  // reach standard error; OpenWindow then throws. A display that is named but does not
  // answer is given a few seconds before it counts as absent. Without an audio device or a
  // soundfont music is silent, and `program_name` heads the one line on standard error that says
  // why (at the first music, when the soundfont is there but does not load).
  explicit SdlPlatform(std::string_view program_name = "kiv_moni");
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Throws std::runtime_error "no display: ..." when there is no display to open it on.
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
  // A desktop message box, its text broken into lines of a width that fits on any screen, or
  // "title: text" on standard error when none can be shown.
  void ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                      MessageIcon icon) override;
  void WriteErrorLine(std::string_view line_utf8) override;
  MusicDevice& Music() override { return music_; }
  void PlayWave(const std::filesystem::path& file, WaveMode mode) override;

  // The SDL window, for tests and tools that look at it; null before OpenWindow.
  SDL_Window* WindowHandle() const { return window_ ? window_->Handle() : nullptr; }

 private:
  // SDL itself: set up before everything else, shut down after everything else.
  struct Library {
    Library();
    ~Library();
  };
  struct Video {
    Video();
    ~Video();
    bool ready = false;
    std::string failure;
  };

  // Looks at the desktop: key states and new events.
  void LookAtDesktop();

  Library library_;
  Video video_;
  std::optional<SdlKeyboard> keyboard_;
  std::optional<SdlWindow> window_;
  MixerAudio audio_;
  FluidSequencer music_;
  std::uint64_t last_pump_ms_ = ~std::uint64_t{0};
  static constexpr std::uint64_t kLongestUnwatchedMs = 10;
  std::optional<DesktopConnection> desktop_connection_;  // once there is a window
  bool desktop_has_news_ = true;
  // A pump served a key event since the last key query, or a query left a press waiting.
  bool unqueried_key_change_ = false;
};

}  // namespace kiv::platform
