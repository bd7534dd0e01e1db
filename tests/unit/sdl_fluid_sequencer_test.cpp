#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/posix/fluid_sequencer.h"
#include "platform/posix/mixer_audio.h"
#include "platform/posix/soundfont.h"
#include "unit/sdl_test_support.h"

namespace kiv::platform {
namespace {

using sdl_test::kTuneSeconds;

constexpr std::uint64_t kRate = MixerAudio::kRate;
constexpr std::uint64_t Frames(double seconds) {
  return std::uint64_t(seconds * kRate);
}

// Louder than this is sound; a halted synthesizer writes nothing at all.
constexpr int kSoundPeak = 300;
constexpr int kSilencePeak = 2;

// The sequencer playing through SDL's disk audio driver, in real time, into a file.
class FluidSequencerTest : public ::testing::Test {
 protected:
  FluidSequencerTest() {
    audio_.emplace();
    EXPECT_TRUE(audio_->Format().has_value()) << audio_->Failure();
    const std::optional<std::filesystem::path> soundfont = FindSoundfont();
    EXPECT_TRUE(soundfont.has_value()) << "install timgm6mb-soundfont";
    music_.emplace(*audio_, soundfont);
    EXPECT_EQ(music_->SilenceReason(), "");
  }

  MusicMode Status() { return music_->Mode(); }

  std::filesystem::path WriteTune(const std::string& name) {
    const std::filesystem::path file = env_.Folder() / name;
    std::filesystem::create_directories(file.parent_path());
    sdl_test::WriteBytes(file, sdl_test::OneSecondTune());
    return file;
  }

  // Waits until the rendered music reaches `frame`.
  void WaitForFrame(std::uint64_t frame) {
    const std::uint64_t give_up = SDL_GetTicks64() + 10000;
    while (music_->RenderedFrames() < frame && SDL_GetTicks64() < give_up) SDL_Delay(2);
    ASSERT_GE(music_->RenderedFrames(), frame) << "the audio device stalled";
  }

  struct End {
    std::uint64_t last_playing = 0;   // rendered frames when Playing was last seen
    std::uint64_t first_stopped = 0;  // rendered frames when Stopped was first seen
  };
  // Polls the mode until it is Stopped, noting where the music stood each time.
  End PollUntilStopped() {
    End end;
    const std::uint64_t give_up = SDL_GetTicks64() + 10000;
    while (SDL_GetTicks64() < give_up) {
      const MusicMode status = Status();
      const std::uint64_t frames = music_->RenderedFrames();
      if (status == MusicMode::Stopped) {
        end.first_stopped = frames;
        return end;
      }
      EXPECT_EQ(status, MusicMode::Playing);
      end.last_playing = frames;
      SDL_Delay(2);
    }
    ADD_FAILURE() << "the music never stopped";
    return end;
  }

  // Closes the audio device, which completes the file, and reads what it wrote.
  std::vector<std::int16_t> WrittenAudio() {
    music_.reset();
    audio_.reset();
    return sdl_test::ReadStereoS16(env_.AudioFile());
  }

  sdl_test::SdlEnvironment env_;
  std::optional<MixerAudio> audio_;
  std::optional<FluidSequencer> music_;
};

// The end is the file's last event by the music's own clock (the rendered frames), give or
// take the few milliseconds of one tick and one mixing buffer, and never the seconds that the
// last notes take to fade.
void ExpectEndAt(const char* what, std::uint64_t last_playing, std::uint64_t first_stopped,
                 std::uint64_t end_frame) {
  EXPECT_LT(last_playing, end_frame + Frames(0.005)) << what << ": still playing after its end";
  EXPECT_GE(first_stopped, end_frame - Frames(0.005)) << what << ": stopped before its end";
  EXPECT_LE(first_stopped, end_frame + Frames(0.100)) << what << ": stopped too late";
}

TEST_F(FluidSequencerTest, PlaysToItsLastEventRestartsFromTheStartAndStops) {
  const std::filesystem::path tune = WriteTune("tune.mid");
  ASSERT_TRUE(music_->Open(tune));
  music_->PlayFromStart();
  const std::uint64_t first_start = music_->RenderedFrames();

  // Halfway through, a new start begins again at the first note: the end moves with it.
  WaitForFrame(first_start + Frames(kTuneSeconds / 2));
  EXPECT_EQ(Status(), MusicMode::Playing);
  music_->PlayFromStart();
  const std::uint64_t second_start = music_->RenderedFrames();
  End end = PollUntilStopped();
  ExpectEndAt("restarted halfway", end.last_playing, end.first_stopped,
              second_start + Frames(kTuneSeconds));

  // After the end, playing from 0 plays the whole tune once more.
  music_->PlayFromStart();
  const std::uint64_t third_start = music_->RenderedFrames();
  end = PollUntilStopped();
  ExpectEndAt("played again after its end", end.last_playing, end.first_stopped,
              third_start + Frames(kTuneSeconds));

  // Stopping silences the ringing notes at once.
  music_->Stop();
  const std::uint64_t stopped = music_->RenderedFrames();
  EXPECT_EQ(Status(), MusicMode::Stopped);
  WaitForFrame(stopped + Frames(0.6));
  music_->Close();
  EXPECT_EQ(Status(), MusicMode::NotOpen);

  const std::vector<std::int16_t> audio = WrittenAudio();
  // The file began before the music's clock did; the first note's onset pins the two together.
  const std::optional<std::size_t> onset = sdl_test::Onset(audio, kSoundPeak);
  ASSERT_TRUE(onset.has_value()) << "the music was silent";
  ASSERT_GE(*onset, first_start);
  const std::size_t offset = *onset - first_start;
  const auto peak = [&](std::uint64_t from, double seconds) {
    return sdl_test::Peak(audio, offset + from, offset + from + Frames(seconds));
  };
  EXPECT_GT(peak(second_start + Frames(0.05), 0.8), kSoundPeak) << "the restart was silent";
  EXPECT_GT(peak(third_start + Frames(0.05), 0.8), kSoundPeak) << "playing again was silent";
  EXPECT_LE(peak(stopped + Frames(0.1), 0.4), kSilencePeak) << "still sounding after stop";
}

// Blanks and double quotes are legal in a Linux file name, and the device is given the path
// itself: no quote can end it early.
TEST_F(FluidSequencerTest, APathWithBlanksOrDoubleQuotesPlays) {
  for (const char* name : {"my music/the tune.mid", "say \"hi\".mid"}) {
    const std::filesystem::path tune = WriteTune(name);
    ASSERT_TRUE(music_->Open(tune)) << name;
    music_->PlayFromStart();
    WaitForFrame(music_->RenderedFrames() + Frames(0.3));
    EXPECT_EQ(Status(), MusicMode::Playing) << name;
    music_->Close();
  }
  const std::vector<std::int16_t> audio = WrittenAudio();
  EXPECT_GT(sdl_test::Peak(audio, 0, audio.size() / 2), kSoundPeak);
}

TEST_F(FluidSequencerTest, AFileThatCannotPlayFailsToOpenAndLeavesNothingOpen) {
  const std::filesystem::path folder = env_.Folder();
  sdl_test::WriteBytes(folder / "text.mid", {'h', 'e', 'l', 'l', 'o'});
  std::vector<std::uint8_t> cut = sdl_test::OneSecondTune();
  cut.resize(cut.size() - 4);
  sdl_test::WriteBytes(folder / "cut.mid", cut);
  std::filesystem::create_directories(folder / "folder.mid");
  // The system would take this name only up to its NUL: a tune that plays.
  WriteTune("tune");
  const std::string cut_at_nul("tune\0.mid", 9);

  for (const std::string& name : {std::string("missing.mid"), std::string("text.mid"),
                                  std::string("cut.mid"), std::string("folder.mid"), cut_at_nul}) {
    EXPECT_FALSE(music_->Open(folder / name)) << name;
    EXPECT_EQ(Status(), MusicMode::NotOpen) << name;
    music_->PlayFromStart();
    EXPECT_EQ(Status(), MusicMode::NotOpen) << name;
  }
  EXPECT_FALSE(music_->Started());
}

// A silent device refuses every file, and its status then says nothing is open.
void ExpectEveryOpenFails(FluidSequencer& music, const std::filesystem::path& folder) {
  const std::filesystem::path tune = folder / "tune.mid";
  sdl_test::WriteBytes(tune, sdl_test::OneSecondTune());
  EXPECT_FALSE(music.Open(tune));
  EXPECT_EQ(music.Mode(), MusicMode::NotOpen);
}

// The soundfont is loaded at the first music that can play, not before: files that cannot play
// leave it unloaded.
TEST_F(FluidSequencerTest, TheSynthesizerStartsAtTheFirstPlayableMusic) {
  EXPECT_FALSE(music_->Started());
  const std::filesystem::path folder = env_.Folder();
  sdl_test::WriteBytes(folder / "text.mid", {'h', 'e', 'l', 'l', 'o'});
  for (const char* name : {"missing.mid", "text.mid"}) {
    EXPECT_FALSE(music_->Open(folder / name)) << name;
    EXPECT_FALSE(music_->Started()) << name;
  }
  const std::filesystem::path tune = WriteTune("tune.mid");
  ASSERT_TRUE(music_->Open(tune));
  EXPECT_TRUE(music_->Started());
  music_->PlayFromStart();
  WaitForFrame(music_->RenderedFrames() + Frames(0.3));
  EXPECT_EQ(Status(), MusicMode::Playing);
  music_->Close();
  const std::vector<std::int16_t> audio = WrittenAudio();
  EXPECT_GT(sdl_test::Peak(audio, 0, audio.size()), kSoundPeak);
}

// A soundfont that turns out not to load at the first music silences the music from then on,
// and says why once.
TEST(FluidSequencerSilence, ASoundfontThatDoesNotLoadSaysSoAtTheFirstMusic) {
  sdl_test::SdlEnvironment env;
  MixerAudio audio;
  ASSERT_TRUE(audio.Format().has_value()) << audio.Failure();
  const std::filesystem::path broken = env.Folder() / "broken.sf2";
  sdl_test::WriteBytes(broken, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 's', 'f', 'b', 'k'});
  std::vector<std::string> said;
  FluidSequencer music(audio, broken, [&](const std::string& why) { said.push_back(why); });
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(music.SilenceReason(), "");

  ExpectEveryOpenFails(music, env.Folder());
  ExpectEveryOpenFails(music, env.Folder());
  EXPECT_EQ(said,
            std::vector<std::string>{"the soundfont " + broken.string() + " cannot be loaded"});
  EXPECT_EQ(music.SilenceReason(), said.front());
  EXPECT_FALSE(music.Started());
}

TEST(FluidSequencerSilence, WithoutASoundfontEveryOpenFails) {
  sdl_test::SdlEnvironment env;
  MixerAudio audio;
  ASSERT_TRUE(audio.Format().has_value()) << audio.Failure();
  FluidSequencer music(audio, std::nullopt);
  EXPECT_EQ(music.SilenceReason(), "no General MIDI soundfont found; install timgm6mb-soundfont");

  ExpectEveryOpenFails(music, env.Folder());
}

TEST(FluidSequencerSilence, WithoutAnAudioDeviceEveryOpenFails) {
  sdl_test::SdlEnvironment env("dummy", "no-such-audio-driver");
  MixerAudio audio;
  EXPECT_FALSE(audio.Format().has_value());
  EXPECT_NE(audio.Failure(), "");
  FluidSequencer music(audio, FindSoundfont());
  EXPECT_EQ(music.SilenceReason(), "no audio device (" + audio.Failure() + ")");

  ExpectEveryOpenFails(music, env.Folder());
}

}  // namespace
}  // namespace kiv::platform
