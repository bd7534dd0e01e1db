// What of the Win32 desktop needs no display: the clock, the platform before its window, and
// MCI and PlaySound on their error paths (there is no sound device to hear them by).

#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "platform/sequencer_device.h"
#include "unit/temp_folder.h"

namespace kiv::platform {
namespace {

TEST(Win32Platform, TheTickCountIsTheMultimediaClockInMilliseconds) {
  Win32Platform platform;
  const std::uint32_t first = platform.GetTickCount();
  EXPECT_LE(std::uint32_t(timeGetTime() - first), 5u);
  Sleep(100);
  const std::uint32_t elapsed = platform.GetTickCount() - first;
  EXPECT_GE(elapsed, 95u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(Win32Platform, WithoutAWindowKeysAreUpAndPumpsAndPacesStillWork) {
  Win32Platform platform;
  EXPECT_EQ(platform.WindowHandle(), nullptr);
  EXPECT_FALSE(platform.QueryKey(Key::Z));
  const PumpResult result = platform.PumpEvents();
  EXPECT_FALSE(result.close_requested);
  platform.Pace(0);
  platform.Present(std::vector<Pixel>(kWindowWidth * kWindowHeight, 0));
}

TEST(Win32Music, NothingOpenIs263AndAMissingFileFailsToOpen) {
  Win32Platform platform;
  MusicDevice& music = platform.Music();
  std::string reply = "untouched";
  EXPECT_EQ(music.SendCommand("status midifile mode", reply), kSequencerInvalidDeviceName);
  EXPECT_EQ(reply, "");
  EXPECT_EQ(music.SendCommand("stop midifile ", reply), kSequencerInvalidDeviceName);
  EXPECT_EQ(music.SendCommand("close midifile", reply), kSequencerInvalidDeviceName);
  EXPECT_EQ(music.SendCommand("play midifile from 0", reply), kSequencerInvalidDeviceName);

  testing::TempFolder folder;
  const std::string missing = Utf8FromPath(folder.path() / PathFromUtf8("音楽 フォルダ/曲.mid"));
  EXPECT_EQ(music.SendCommand("open \"" + missing + "\" type sequencer alias midifile", reply),
            kSequencerFileNotFound);
  // The failed open left nothing under the alias.
  EXPECT_EQ(music.SendCommand("status midifile mode", reply), kSequencerInvalidDeviceName);
}

TEST(Win32Wave, AMissingFileInTheBackgroundIsSilenceAndReturns) {
  Win32Platform platform;
  testing::TempFolder folder;
  platform.PlayWave(folder.path() / PathFromUtf8("効果音.wav"), WaveMode::Once);
  platform.PlayWave(folder.path() / PathFromUtf8("効果音.wav"), WaveMode::Loop);
  PlaySoundW(nullptr, nullptr, 0);  // nothing is left looping
}

}  // namespace
}  // namespace kiv::platform
