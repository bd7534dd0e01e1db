/*
 * Drives the pad, the waits and the music of the handheld layer on the headless platform. A test
 * first schedules keys or sets a music length, then lets virtual time pass with WaitMs, and reads
 * back pad bits, pump counts or the commands the music device recorded. The music check runs from
 * PumpEvents, which WaitMs also calls, so its timing depends on both the clock and the pumping.
 * Each test gets a fresh folder, platform and Mod_Duvix.
 */
#include <gtest/gtest.h>

#include <set>

#include "handheld/mod_duvix.h"
#include "platform/headless/headless_platform.h"
#include "scenario_harness.h"

namespace kiv::handheld {
namespace {

using platform::Key;

// Waits on the virtual clock until it reads `at` ms since its start.
void WaitUntil(Mod_Duvix& duvix, std::uint64_t at) {
  // The cast holds because the fixtures here build their Mod_Duvix on a HeadlessPlatform.
  auto& platform = static_cast<platform::HeadlessPlatform&>(duvix.platform());
  // If `at` has already passed, the unsigned difference wraps and becomes a negative count, for
  // which WaitMs returns at once.
  duvix.WaitMs(std::int32_t(at - platform.Clock().Elapsed()));
}

class HandheldTest : public ::testing::Test {
 protected:
  explicit HandheldTest(std::uint32_t clock_start = 0)
      : platform(clock_start), duvix(platform, folder.path()) {}

  // The order of these members matters: duvix is built from the platform and the folder's path, so
  // both must be constructed before it and outlive it.
  testing::TempFolder folder;
  platform::HeadlessPlatform platform;
  Mod_Duvix duvix;
};

TEST_F(HandheldTest, PadBitsFromTheKeyboard) {
  struct Case {
    std::set<Key> keys;
    PadBits bits;
  };
  // The plain numbers are sums of bits: Up is 1, Down 4, A 32, Ctrl 64 and Shift 128. Z and C
  // share the A bit, so both together still give 32, and Ctrl, Down and Shift give 64 + 4 + 128 =
  // 196.
  const std::vector<Case> cases = {
      {{}, 0},
      {{Key::Left, Key::Right, Key::Up, Key::Down, Key::Z, Key::X, Key::C, Key::Ctrl, Key::Shift},
       255},
      {{Key::Z}, PAD_A},
      {{Key::C}, PAD_A},
      {{Key::Z, Key::C}, 32},
      {{Key::Z, Key::C, Key::Down}, 36},
      {{Key::Ctrl, Key::Down}, 68},
      {{Key::Ctrl, Key::Up}, 65},
      {{Key::Ctrl, Key::Down, Key::Shift}, 196},
      {{Key::Ctrl, Key::Up, Key::Shift}, 193},
      {{Key::X}, PAD_X},
      {{Key::Left}, PAD_LEFT},
      {{Key::Right}, PAD_RIGHT},
  };
  // Each case holds its keys for 10 ms and is sampled in the middle: the first from 10 to 20 at
  // 15, the second from 30 to 40 at 35. The gap lets one case's keys go before the next begins.
  std::uint64_t at = 10;
  for (const Case& c : cases) {
    platform.HoldKeys(at, at + 10, c.keys);
    WaitUntil(duvix, at + 5);
    EXPECT_EQ(duvix.ReadPad(), c.bits);
    at += 20;
  }
}

TEST_F(HandheldTest, AShortPressBetweenTwoSamplesStillReadsOnce) {
  platform.HoldKeys(3, 4, {Key::Z});
  duvix.WaitMs(10);
  // The key went up at 4 ms, yet the sample at 10 ms reports it; that sample uses the press up, so
  // the next one reads 0.
  EXPECT_EQ(duvix.ReadPad(), PAD_A);
  EXPECT_EQ(duvix.ReadPad(), 0);
}

TEST_F(HandheldTest, WaitMsPumpsAtLeastOnceForAPositiveCountAndNeverOtherwise) {
  for (std::int32_t ms : {0, -1, -2147483647 - 1}) {
    const auto pumps = platform.PumpCount();
    const auto now = platform.Clock().Elapsed();
    duvix.WaitMs(ms);
    EXPECT_EQ(platform.PumpCount(), pumps) << ms;
    EXPECT_EQ(platform.Clock().Elapsed(), now) << ms;
  }
  const auto pumps = platform.PumpCount();
  duvix.WaitMs(1);
  EXPECT_GE(platform.PumpCount(), pumps + 1);
  const auto before = platform.Clock().Elapsed();
  duvix.WaitMs(250);
  EXPECT_EQ(platform.Clock().Elapsed() - before, 250u);
}

class WrappingClock : public HandheldTest {
 protected:
  // The tick count starts 101 ms before it wraps to 0, so after the 500 ms wait it reads 399 while
  // Elapsed, which does not wrap here, reads 500.
  WrappingClock() : HandheldTest(0xFFFFFFFFu - 100) {}
};

TEST_F(WrappingClock, AWaitAcrossTheWrapLastsTheRequestedTime) {
  duvix.WaitMs(500);
  EXPECT_EQ(platform.Clock().Elapsed(), 500u);
  EXPECT_LT(platform.GetTickCount(), 1000u);  // the clock has wrapped
}

TEST_F(HandheldTest, PlayBgmSendsTheSequencerCommandsInOrder) {
  auto& device = platform.HeadlessMusic();
  // An empty name only silences: stop and close are sent, but no open or play.
  duvix.music().PlayBgm("");
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"stop midifile ", "close midifile"}));
  device.ClearCommands();
  folder.Write("a b.mid", "MThd");
  const std::string path = (folder.path() / "a b.mid").string();
  duvix.music().PlayBgm(path);
  EXPECT_EQ(device.Commands(),
            (std::vector<std::string>{"stop midifile ", "close midifile",
                                      "open \"" + path + "\" type sequencer alias midifile",
                                      "play midifile from 0"}));
  EXPECT_TRUE(device.IsPlaying());  // a path with blanks plays
  // A second music stops and closes the first before it opens.
  folder.Write("b.mid", "MThd");
  device.ClearCommands();
  duvix.music().PlayBgm((folder.path() / "b.mid").string());
  EXPECT_EQ(device.Commands().at(0), "stop midifile ");
  EXPECT_EQ(device.Commands().at(1), "close midifile");
  // ClearCommands empties the command list but not the play count, so both plays are counted.
  EXPECT_EQ(device.PlayCount(), 2);
}

TEST_F(HandheldTest, EndedMusicRestartsOnTheTimerOnlyWhileItIsEnabled) {
  auto& device = platform.HeadlessMusic();
  device.SetMusicLength(2500);
  folder.Write("m.mid", "MThd");
  auto& music = duvix.music();
  music.PlayBgm((folder.path() / "m.mid").string());
  music.BgmActive = true;
  music.EnableBgmCheck(true, duvix.GetTicks());
  duvix.WaitMs(2400);
  EXPECT_EQ(device.PlayCount(), 1);
  duvix.WaitMs(700);  // ended at 2500; the tick at 3000 restarts it
  EXPECT_EQ(device.PlayCount(), 2);
  EXPECT_TRUE(device.IsPlaying());

  music.EnableBgmCheck(false, duvix.GetTicks());
  // The music restarted at 3000 ends at 5500, and the clock runs on to 8100 without a check to
  // start it again.
  duvix.WaitMs(5000);
  EXPECT_EQ(device.PlayCount(), 2);
  EXPECT_FALSE(device.IsPlaying());

  // With the timer on but BgmActive clear, an ended music stays silent.
  music.BgmActive = false;
  music.EnableBgmCheck(true, duvix.GetTicks());
  duvix.WaitMs(3000);
  EXPECT_EQ(device.PlayCount(), 2);
}

TEST_F(HandheldTest, TheTimerTicksOnlyInsidePumpEvents) {
  auto& device = platform.HeadlessMusic();
  device.SetMusicLength(10);
  folder.Write("m.mid", "MThd");
  duvix.music().PlayBgm((folder.path() / "m.mid").string());
  duvix.music().BgmActive = true;
  duvix.music().EnableBgmCheck(true, duvix.GetTicks());
  for (int i = 0; i < 3000; ++i) platform.Pace();  // time passes, nothing pumps
  EXPECT_EQ(device.PlayCount(), 1);
  device.ClearCommands();
  // Three seconds have gone by unpumped, but the missed ticks are not made up: one pump does one
  // check, with one status query and one play.
  duvix.PumpEvents();
  EXPECT_EQ(device.PlayCount(), 2);
  EXPECT_EQ(device.Commands(),
            (std::vector<std::string>{"status midifile mode", "play midifile from 0"}));
}

TEST_F(HandheldTest, MissingMusicIsSilentAndTheTimerDoesNothing) {
  auto& device = platform.HeadlessMusic();
  duvix.music().PlayBgm((folder.path() / "missing.mid").string());
  duvix.music().BgmActive = true;
  duvix.music().EnableBgmCheck(true, duvix.GetTicks());
  device.ClearCommands();
  // The checks at 1000 and 2000 each ask for the status; as nothing was opened, neither sends a
  // play.
  duvix.WaitMs(2100);
  EXPECT_EQ(device.Commands(),
            (std::vector<std::string>{"status midifile mode", "status midifile mode"}));
  EXPECT_EQ(device.PlayCount(), 0);
}

TEST_F(HandheldTest, WaveModesChooseHowTheSoundPlays) {
  duvix.music().PlayWave("a.wav", 0);
  duvix.music().PlayWave("b.wav", 5);
  duvix.music().PlayWave("c.wav", -1);
  ASSERT_EQ(platform.Waves().size(), 3u);
  EXPECT_EQ(platform.Waves()[0].mode, platform::WaveMode::Loop);
  EXPECT_EQ(platform.Waves()[1].mode, platform::WaveMode::Once);
  EXPECT_EQ(platform.Waves()[2].mode, platform::WaveMode::Wait);
  EXPECT_EQ(platform.Waves()[0].file, "a.wav");
}

}  // namespace
}  // namespace kiv::handheld
