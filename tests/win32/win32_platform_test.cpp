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

// One note, half a second long: the smallest MIDI file a sequencer opens.
constexpr char kOneNote[] =
    "MThd\0\0\0\x06\0\0\0\x01\0\x60"
    "MTrk\0\0\0\x0C\0\x90\x3C\x64\x60\x80\x3C\0\0\xFF\x2F\0";

// Without a sound device the music is not heard, but the sequencer takes the commands.
TEST(Win32Music, AFileInAJapaneseFolderWithBlanksOpensPlaysStopsAndCloses) {
  Win32Platform platform;
  MusicDevice& music = platform.Music();
  testing::TempFolder folder;
  std::filesystem::create_directory(folder.path() / PathFromUtf8("音楽 の フォルダ"));
  folder.Write("音楽 の フォルダ/曲.mid", std::string_view(kOneNote, sizeof(kOneNote) - 1));
  const std::string file = Utf8FromPath(folder.path() / PathFromUtf8("音楽 の フォルダ/曲.mid"));
  std::string reply;
  ASSERT_EQ(music.SendCommand("open \"" + file + "\" type sequencer alias midifile", reply), 0u);
  EXPECT_EQ(music.SendCommand("status midifile mode", reply), 0u);
  EXPECT_EQ(reply, "stopped");
  EXPECT_EQ(music.SendCommand("play midifile from 0", reply), 0u);
  EXPECT_EQ(music.SendCommand("status midifile mode", reply), 0u);
  EXPECT_EQ(reply, "playing");
  EXPECT_EQ(music.SendCommand("stop midifile ", reply), 0u);
  EXPECT_EQ(music.SendCommand("STATUS MidiFile mode", reply), 0u);
  EXPECT_EQ(reply, "stopped");
  EXPECT_EQ(music.SendCommand("close midifile", reply), 0u);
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
