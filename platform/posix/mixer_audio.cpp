#include "platform/posix/mixer_audio.h"

#include <SDL.h>

#include "platform/posix/alsa_messages.h"

namespace kiv::platform {

namespace {

// Wave sounds play on one mixer channel: a new sound replaces the one before it.
constexpr int kWaveChannel = 0;

// How long a chunk plays, in milliseconds.
std::uint64_t ChunkMs(const Mix_Chunk& chunk, const AudioFormat& format) {
  const std::uint64_t frame_bytes =
      std::uint64_t(SDL_AUDIO_BITSIZE(format.format) / 8) * std::uint64_t(format.channels);
  if (frame_bytes == 0 || format.rate <= 0) return 0;
  return std::uint64_t(chunk.alen) / frame_bytes * 1000 / std::uint64_t(format.rate);
}

}  // namespace

MixerAudio::Wave MixerAudio::LoadWave(const std::filesystem::path& file) {
  // The mixer does not close a file it fails to decode when left to close it itself, so the
  // file is opened and closed here.
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (source == nullptr) return nullptr;
  Wave wave(Mix_LoadWAV_RW(source, 0));
  SDL_RWclose(source);
  return wave;
}

MixerAudio::MixerAudio() {
  SilenceAlsaLibraryMessages();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    failure_ = Mix_GetError();
    return;
  }
  AudioFormat format;
  Mix_QuerySpec(&format.rate, &format.format, &format.channels);
  format_ = format;
  Mix_AllocateChannels(1);
}

MixerAudio::~MixerAudio() {
  if (format_) {
    StopWave();
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::StopWave() {
  Mix_HaltChannel(kWaveChannel);
  wave_.reset();
}

void MixerAudio::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  if (!format_) return;
  StopWave();
  wave_ = LoadWave(file);
  if (!wave_) return;
  if (Mix_PlayChannel(kWaveChannel, wave_.get(), mode == WaveMode::Loop ? -1 : 0) < 0) {
    wave_.reset();
    return;
  }
  if (mode != WaveMode::Wait) return;
  // The caller waits for the sound and nothing else runs meanwhile. The limit keeps a stalled
  // audio device from holding the program forever.
  const std::uint64_t limit = SDL_GetTicks64() + ChunkMs(*wave_, *format_) + 1000;
  while (Mix_Playing(kWaveChannel) != 0 && SDL_GetTicks64() < limit) SDL_Delay(1);
  StopWave();
}

}  // namespace kiv::platform
