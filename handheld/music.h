#pragma once

// Background music through the platform's music device, and the once-a-second check that
// starts an ended music again. The layer keeps no copy of the music's name or state: every
// question is asked of the device.

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace kiv::handheld {

class Music {
 public:
  explicit Music(platform::Platform& platform) : platform_(platform) {}

  // Stops and closes the music, then opens and plays `path` (UTF-8 text) from its start; an
  // empty path only stops. Results are not examined: a missing file is silence.
  void PlayBgm(std::string_view path);

  // Plays a wave file: mode 0 loops, above 0 plays once, below 0 plays once and waits.
  void PlayWave(std::string_view file, std::int16_t mode);

  // The check the timer runs: an ended music starts again while BgmActive is set.
  void MusicCheck();

  // The BGM_Check timer: ticks every 1000 ms while enabled, only when Tick is called (from
  // PumpEvents).
  void EnableBgmCheck(bool enabled, std::uint32_t now);
  bool BgmCheckEnabled() const { return bgm_check_enabled_; }
  void Tick(std::uint32_t now);
  // How long from `now` nothing is due for the timer: the time until its next tick while it is
  // enabled, at most kBgmCheckInterval (also while it is disabled, so that a wait that passes
  // this on still looks at the desktop once a second).
  std::uint32_t MsUntilTick(std::uint32_t now) const;

  bool BgmActive = false;

  static constexpr std::uint32_t kBgmCheckInterval = 1000;

 private:
  platform::Platform& platform_;
  bool bgm_check_enabled_ = false;
  std::uint32_t last_tick_ = 0;
};

}  // namespace kiv::handheld
