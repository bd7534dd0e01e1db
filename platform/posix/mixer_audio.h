#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace kiv::platform {

// The output format the mixer obtained from the audio device.
struct AudioFormat {
  int rate = 0;
  SDL_AudioFormat format = 0;
  int channels = 0;
};

// The one audio device of the program, opened through SDL2_mixer, which mixes the wave sounds
// over the music that the sequencer feeds in through the mixer's music hook. Without an audio
// device everything stays silent and `Failure` says why.
class MixerAudio {
 public:
  static constexpr int kRate = 44100;
  // 2048 frames (about 46 ms) per mix: few wake-ups of the audio thread, and a latency that a
  // wave sound or the end of a music does not notice.
  static constexpr int kChunkFrames = 2048;

  MixerAudio();
  ~MixerAudio();
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // The obtained format; empty when no audio device could be opened.
  const std::optional<AudioFormat>& Format() const { return format_; }
  // Why there is no audio device; empty when there is one.
  const std::string& Failure() const { return failure_; }

  // Plays one wave sound, replacing the one that plays now. A file that cannot be loaded is
  // silence in every mode (there is no system default sound to play instead).
  void PlayWave(const std::filesystem::path& file, WaveMode mode);

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };

  using Wave = std::unique_ptr<Mix_Chunk, ChunkFree>;

  static Wave LoadWave(const std::filesystem::path& file);
  void StopWave();

  bool subsystem_ = false;
  std::optional<AudioFormat> format_;
  std::string failure_;
  Wave wave_;
};

}  // namespace kiv::platform
