#include "handheld/music.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "platform/sequencer_device.h"

namespace kiv::handheld {

std::uint32_t Music::Send(std::string_view command, std::string* reply) {
  std::string ignored;
  return platform_.Music().SendCommand(command, reply ? *reply : ignored);
}

void Music::PlayBgm(std::string_view path) {
  Send("stop midifile ");
  Send("close midifile");
  if (path.empty()) return;
  std::string open = "open ";
  open += '"';
  open += path;
  open += '"';
  open += " type sequencer alias midifile";
  Send(open);
  Send("play midifile from 0");
}

void Music::MusicCheck() {
  std::string answer(16, ' ');
  const std::uint32_t result = Send("status midifile mode", &answer);
  if (result == platform::kSequencerInvalidDeviceName) return;
  std::string mode = answer.substr(0, 7);
  std::transform(mode.begin(), mode.end(), mode.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  if (mode == "STOPPED" && BgmActive) Send("play midifile from 0");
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
