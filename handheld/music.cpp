#include "handheld/music.h"

#include "common/shift_jis.h"
#include "common/utf8_path.h"

namespace kiv::handheld {

void Music::PlayBgm(std::string_view path) {
  platform::MusicDevice& device = platform_.Music();
  device.Stop();
  device.Close();
  if (path.empty()) return;
  // Not examined: a file that does not open stays silent, and the play finds nothing open.
  device.Open(PathFromUtf8(path));
  device.PlayFromStart();
}

void Music::MusicCheck() {
  platform::MusicDevice& device = platform_.Music();
  switch (device.Mode()) {
    case platform::MusicMode::NotOpen:  // no music, or its open failed
      return;
    case platform::MusicMode::Stopped:
      if (BgmActive) device.PlayFromStart();
      return;
    case platform::MusicMode::Playing:
    case platform::MusicMode::Other:
      return;
  }
}

void Music::EnableBgmCheck(bool enabled, std::uint32_t now) {
  // Enabling an enabled timer leaves its rhythm alone, as a window timer does when its
  // Enabled flag is set again.
  if (enabled && !bgm_check_enabled_) last_tick_ = now;
  bgm_check_enabled_ = enabled;
}

void Music::Tick(std::uint32_t now) {
  if (!bgm_check_enabled_ || std::uint32_t(now - last_tick_) < kBgmCheckInterval) return;
  last_tick_ = now;
  MusicCheck();
}

std::uint32_t Music::MsUntilTick(std::uint32_t now) const {
  if (!bgm_check_enabled_) return kBgmCheckInterval;
  const std::uint32_t since = now - last_tick_;
  return since >= kBgmCheckInterval ? 0 : kBgmCheckInterval - since;
}

void Music::PlayWave(std::string_view file, std::int16_t mode) {
  const platform::WaveMode wave_mode = mode == 0  ? platform::WaveMode::Loop
                                       : mode > 0 ? platform::WaveMode::Once
                                                  : platform::WaveMode::Wait;
  platform_.PlayWave(PathFromUtf8(sjis::ToUtf8(file)), wave_mode);
}

}  // namespace kiv::handheld
