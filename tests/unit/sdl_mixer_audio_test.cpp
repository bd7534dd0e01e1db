/*
 * Plays a generated tone through MixerAudio in real time, with SDL's disk audio driver in place of
 * hardware, and checks the Loop, Once and Wait modes by SDL_mixer's count of playing channels and
 * by the samples that reached the file. WrittenAudio destroys the audio object before it reads
 * that file, so a test calls it after its last use of audio_.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/posix/mixer_audio.h"
#include "unit/sdl_test_support.h"

namespace kiv::platform {
namespace {

constexpr int kWaveMs = 200;

// A 440 Hz tone of kWaveMs as a 16-bit mono wave file.
std::vector<std::uint8_t> ToneWave() {
  constexpr std::uint32_t rate = 22050;
  constexpr std::uint32_t frames = rate * kWaveMs / 1000;
  std::vector<std::uint8_t> wave;
  const auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) wave.push_back(std::uint8_t(value >> (8 * i)));
  };
  const auto tag = [&](const char* text) { wave.insert(wave.end(), text, text + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the fmt chunk and
  // 8 for the data header make 36, plus the samples.
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double phase = 2 * std::numbers::pi * 440 * double(i) / rate;
    put(std::uint32_t(std::int16_t(8000 * std::sin(phase))) & 0xFFFF, 2);
  }
  return wave;
}

class MixerAudioTest : public ::testing::Test {
 protected:
  MixerAudioTest() {
    sdl_test::WriteBytes(tone_, ToneWave());
    sdl_test::WriteBytes(garbage_, {'n', 'o', 'p', 'e'});
    audio_.emplace();
    EXPECT_TRUE(audio_->Format().has_value()) << audio_->Failure();
  }
  std::vector<std::int16_t> WrittenAudio() {
    audio_.reset();
    return sdl_test::ReadStereoS16(env_.AudioFile());
  }

  // env_ comes first: both paths are built from its folder, and audio_, destroyed before it, still
  // has that folder while it closes.
  sdl_test::SdlEnvironment env_;
  std::filesystem::path tone_ = env_.Folder() / "tone.wav";
  std::filesystem::path garbage_ = env_.Folder() / "garbage.wav";
  std::optional<MixerAudio> audio_;
};

TEST_F(MixerAudioTest, WaitReturnsOnceTheSoundHasPlayed) {
  const std::uint64_t start = SDL_GetTicks64();
  audio_->PlayWave(tone_, WaveMode::Wait);
  // The slack of 20 ms accepts a return after 180 ms; a call that did not wait would come back far
  // sooner.
  EXPECT_GE(SDL_GetTicks64() - start, std::uint64_t(kWaveMs) - 20);
  EXPECT_EQ(Mix_Playing(-1), 0);
  const std::vector<std::int16_t> audio = WrittenAudio();
  EXPECT_GT(sdl_test::Peak(audio, 0, audio.size() / 2), 4000);
}

TEST_F(MixerAudioTest, LoopRepeatsOnceEndsAndANewSoundReplacesTheOld) {
  audio_->PlayWave(tone_, WaveMode::Loop);
  SDL_Delay(3 * kWaveMs);
  EXPECT_EQ(Mix_Playing(-1), 1) << "a looping sound ended";

  audio_->PlayWave(tone_, WaveMode::Once);
  EXPECT_EQ(Mix_Playing(-1), 1) << "the new sound replaces the looping one";
  SDL_Delay(3 * kWaveMs);
  EXPECT_EQ(Mix_Playing(-1), 0) << "a sound played once is still playing";

  audio_->PlayWave(tone_, WaveMode::Loop);
  audio_->PlayWave(env_.Folder() / "missing.wav", WaveMode::Once);
  EXPECT_EQ(Mix_Playing(-1), 0) << "a sound that cannot play still stops the one before";
}

TEST_F(MixerAudioTest, FilesThatCannotPlayAreSilentInEveryMode) {
  for (const std::filesystem::path& file : {env_.Folder() / "missing.wav", garbage_}) {
    for (WaveMode mode : {WaveMode::Loop, WaveMode::Once, WaveMode::Wait}) {
      audio_->PlayWave(file, mode);
      EXPECT_EQ(Mix_Playing(-1), 0) << file << " mode " << int(mode);
    }
  }
  // Gives the device time to write, so that the zero peak is measured on real output and not on an
  // empty file.
  SDL_Delay(100);
  const std::vector<std::int16_t> audio = WrittenAudio();
  ASSERT_FALSE(audio.empty());
  EXPECT_EQ(sdl_test::Peak(audio, 0, audio.size() / 2), 0);
}

}  // namespace
}  // namespace kiv::platform
