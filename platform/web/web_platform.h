#pragma once

// The browser's desktop: the player page (platform/web/page/) shows the finished frames in its
// canvas, brings the keys of the keyboard and of its touch pad, shows message boxes as a
// dialog in the page and plays the music. The interpreter runs straight through as on every
// desktop; each pace hands the browser back its turn (the build's ASYNCIFY unwinds the call
// stack and rewinds it when the page resolves the wait), so a page waiting for a key runs no
// code at all.

#include <array>
#include <cstdint>

#include "platform/key_press_queue.h"
#include "platform/platform.h"
#include "platform/web/web_music.h"

namespace kiv::platform {

class WebPlatform : public Platform {
 public:
  WebPlatform() = default;

  void OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                  int icon_size) override;
  void ShowWindow() override {}
  void SetWindowTitle(std::string_view title_utf8) override;
  void Present(std::span<const Pixel> pixels) override;
  // The author's inspector is a tool of the desktop monitor: the page never asks for it.
  void PresentPanel(std::span<const Pixel>) override {}
  void HidePanel() override {}
  PumpResult PumpEvents() override;
  bool QueryKey(Key key) override;
  std::uint32_t GetTickCount() override;
  void Pace(std::uint32_t longest_ms) override;
  void ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                      MessageIcon icon) override;
  void WriteErrorLine(std::string_view line_utf8) override;
  MusicDevice& Music() override { return music_; }
  void PlayWave(const std::filesystem::path& file, WaveMode mode) override;

  // Tells the page that the player now waits, and for what ("page", "menu", ...): what the
  // page's tests wait on, rather than on time.
  void NoteWaitBegan(std::string_view kind);
  // Tells the page that the scenario has ended, with the monitor's exit status.
  void NoteRunEnded(int status);

 private:
  // Takes in every key change the page has noted since the last look.
  void TakeKeyChanges();

  KeyPressQueue presses_;
  std::array<bool, 9> held_{};  // per Key
  double last_yield_ms_ = 0;
  WebMusic music_;
};

}  // namespace kiv::platform
