// What of the Win32 desktop needs no display: the clock, the platform before its window, and
// MCI and PlaySound on their error paths (there is no sound device to hear them by).

#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "platform/win32/mci_music.h"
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

// The system's MCI with every command string recorded on its way there.
struct RecordedMci {
  std::vector<std::wstring> sent;
  MciMusic::Sender Sender() {
    return [this](const std::wstring& command, std::wstring& reply) {
      sent.push_back(command);
      return MciMusic::SendToSystem(command, reply);
    };
  }
};

TEST(Win32Music, NothingOpenSendsNothingAndAMissingFileFailsToOpen) {
  RecordedMci mci;
  MciMusic music(mci.Sender());
  EXPECT_EQ(music.Mode(), MusicMode::NotOpen);
  music.Stop();
  music.Close();
  music.PlayFromStart();
  // MCI would say 263 for each; wine's says otherwise, so the device answers by itself.
  EXPECT_TRUE(mci.sent.empty());

  testing::TempFolder folder;
  const std::filesystem::path missing = folder.path() / PathFromUtf8("音楽 フォルダ/曲.mid");
  EXPECT_FALSE(music.Open(missing));
  EXPECT_EQ(mci.sent, std::vector<std::wstring>{L"open \"" + missing.native() +
                                                L"\" type sequencer alias midifile"});
  // The failed open left nothing under the alias.
  EXPECT_EQ(music.Mode(), MusicMode::NotOpen);
  EXPECT_EQ(mci.sent.size(), 1u);
}

// One note, half a second long: the smallest MIDI file a sequencer opens.
constexpr char kOneNote[] =
    "MThd\0\0\0\x06\0\0\0\x01\0\x60"
    "MTrk\0\0\0\x0C\0\x90\x3C\x64\x60\x80\x3C\0\0\xFF\x2F\0";

// Without a sound device the music is not heard, but the sequencer takes the commands: each
// call is the handheld's own command string, byte for byte.
TEST(Win32Music, AFileInAJapaneseFolderWithBlanksOpensPlaysStopsAndCloses) {
  RecordedMci mci;
  MciMusic music(mci.Sender());
  testing::TempFolder folder;
  std::filesystem::create_directory(folder.path() / PathFromUtf8("音楽 の フォルダ"));
  folder.Write("音楽 の フォルダ/曲.mid", std::string_view(kOneNote, sizeof(kOneNote) - 1));
  const std::filesystem::path file = folder.path() / PathFromUtf8("音楽 の フォルダ/曲.mid");
  ASSERT_TRUE(music.Open(file));
  EXPECT_EQ(music.Mode(), MusicMode::Stopped);
  music.PlayFromStart();
  EXPECT_EQ(music.Mode(), MusicMode::Playing);
  music.Stop();
  EXPECT_EQ(music.Mode(), MusicMode::Stopped);
  music.Close();
  EXPECT_EQ(music.Mode(), MusicMode::NotOpen);

  const auto open = [](const std::wstring& name) {
    return L"open \"" + name + L"\" type sequencer alias midifile";
  };
  std::vector<std::wstring> expected = {open(file.native())};
  // Wine's sequencer finds a file named in Japanese only by its short name, tried once MCI
  // says 275; a Windows of the Japanese code page takes the first open.
  if (mci.sent.size() > 1 && mci.sent[1].starts_with(L"open ")) {
    std::wstring short_name(MAX_PATH, L'\0');
    short_name.resize(GetShortPathNameW(file.c_str(), short_name.data(), MAX_PATH));
    expected.push_back(open(short_name));
  }
  expected.insert(expected.end(),
                  {L"status midifile mode", L"play midifile from 0", L"status midifile mode",
                   L"stop midifile ", L"status midifile mode", L"close midifile"});
  EXPECT_EQ(mci.sent, expected);
}

// A name holding a double quote would end the quoted file name early and hand the rest of
// the script's text to MCI as options of the open; no Windows file has one, so it is refused
// before MCI sees it, and the music is silence.
TEST(Win32Music, ANameWithADoubleQuoteNeverReachesMci) {
  RecordedMci mci;
  MciMusic music(mci.Sender());
  testing::TempFolder folder;
  for (const char* name : {"a\" alias x wait.mid", "\".mid", "say \"hi\".mid"}) {
    EXPECT_FALSE(music.Open(folder.path() / PathFromUtf8(name))) << name;
    EXPECT_EQ(music.Mode(), MusicMode::NotOpen) << name;
    music.PlayFromStart();
  }
  EXPECT_TRUE(mci.sent.empty());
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
