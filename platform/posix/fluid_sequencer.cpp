#include "platform/posix/fluid_sequencer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "common/messages.h"
#include "platform/file_read.h"
#include "platform/midi_file.h"

namespace kiv::platform {

namespace {

// MIDI files are small; a larger file is not one, and is not read into memory.
constexpr std::uintmax_t kMaxMidiFileBytes = 16 * 1024 * 1024;

// Enough voices for General MIDI music, few enough that a dense passage cannot load a core.
constexpr int kPolyphony = 64;

std::optional<std::vector<std::uint8_t>> ReadMidiBytes(const std::filesystem::path& file) {
  try {
    const std::string bytes = ReadFileContents(file, kMaxMidiFileBytes);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  } catch (const FileReadError&) {
    return std::nullopt;  // missing, no regular file, unreadable: silence, as for any music
  }
}

// FluidSynth's warnings and notes would only clutter the terminal; its errors still show.
void QuietenFluidSynth() {
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

// Debian's FluidSynth loads a soundfont's samples in parallel through OpenMP. For a soundfont of
// a few megabytes that is no faster, and the pool of one thread per core spins for a while
// afterwards: about 0.2 s of CPU at every start (measured on 15 cores). One thread loads it
// in the same time. The runtime is only asked for when FluidSynth brought it along.
void LoadSamplesOnOneThread() {
  using SetThreadCount = void (*)(int);
  if (auto set = reinterpret_cast<SetThreadCount>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) {
    set(1);
  }
}

}  // namespace

FluidSequencer::FluidSequencer(const MixerAudio& audio,
                               const std::optional<std::filesystem::path>& soundfont,
                               SilenceNotice notice)
    : notice_(std::move(notice)) {
  QuietenFluidSynth();
  if (!audio.Format()) {
    BecomeSilent(TrFormat("no audio device ({1})", audio.Failure()));
    return;
  }
  format_ = *audio.Format();
  if (format_.format != AUDIO_S16SYS && format_.format != AUDIO_F32SYS) {
    BecomeSilent(std::string(Tr("the audio device's sample format is not supported")));
    return;
  }
  if (!soundfont) {
    BecomeSilent(std::string(Tr("no General MIDI soundfont found; install timgm6mb-soundfont")));
    return;
  }
  soundfont_ = *soundfont;
}

void FluidSequencer::BecomeSilent(std::string reason) {
  silence_reason_ = std::move(reason);
  soundfont_.clear();
  if (notice_) notice_(silence_reason_);
}

bool FluidSequencer::StartSynthesizer() {
  if (synth_) return true;
  if (soundfont_.empty()) return false;  // silent, and said why
  settings_.reset(new_fluid_settings());
  if (!settings_) {
    BecomeSilent(std::string(Tr("the MIDI synthesizer cannot start")));
    return false;
  }
  fluid_settings_t* settings = settings_.get();
  fluid_settings_setnum(settings, "synth.sample-rate", format_.rate);
  fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
  // The samples are small; pinning them in memory would only fail without privileges.
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // The player advances with the rendered audio, not with a timer thread of its own.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  // No audio driver, shell or MIDI input of FluidSynth's own is ever created: the synthesizer
  // only renders into the mixer.

  synth_.reset(new_fluid_synth(settings));
  if (!synth_) {
    settings_.reset();
    BecomeSilent(std::string(Tr("the MIDI synthesizer cannot start")));
    return false;
  }
  LoadSamplesOnOneThread();
  if (fluid_synth_sfload(synth_.get(), soundfont_.c_str(), 1) == FLUID_FAILED) {
    const std::string file = soundfont_.string();
    synth_.reset();
    settings_.reset();
    BecomeSilent(TrFormat("the soundfont {1} cannot be loaded", file));
    return false;
  }
  Mix_HookMusic(&FluidSequencer::MixHook, this);
  hooked_ = true;
  return true;
}

FluidSequencer::~FluidSequencer() {
  // Once the hook is gone the audio thread no longer touches the synthesizer.
  if (hooked_) Mix_HookMusic(nullptr, nullptr);
}

void FluidSequencer::MixHook(void* self, std::uint8_t* stream, int length) {
  static_cast<FluidSequencer*>(self)->Render(stream, length);
}

void FluidSequencer::Render(std::uint8_t* stream, int length) {
  const int frame_bytes = SDL_AUDIO_BITSIZE(format_.format) / 8 * format_.channels;
  const int frames = length / frame_bytes;
  std::lock_guard guard(lock_);
  // With no music and no note still sounding the mixer's buffer is already silence.
  if (player_ || fluid_synth_get_active_voice_count(synth_.get()) > 0) {
    if (format_.format == AUDIO_F32SYS) {
      RenderAs(reinterpret_cast<float*>(stream), frames);
    } else {
      RenderAs(reinterpret_cast<std::int16_t*>(stream), frames);
    }
  }
  rendered_frames_ += std::uint64_t(frames);
}

template <typename Sample>
void FluidSequencer::RenderAs(Sample* stream, int frames) {
  fluid_synth_t* synth = synth_.get();
  if (format_.channels >= 2) {
    // Left and right into the first two channels of each frame; any others stay silent.
    const int step = format_.channels;
    if constexpr (std::is_same_v<Sample, float>) {
      fluid_synth_write_float(synth, frames, stream, 0, step, stream, 1, step);
    } else {
      fluid_synth_write_s16(synth, frames, stream, 0, step, stream, 1, step);
    }
    return;
  }
  mono_scratch_.resize(std::size_t(frames) * 2);
  fluid_synth_write_float(synth, frames, mono_scratch_.data(), 0, 2, mono_scratch_.data(), 1, 2);
  for (int i = 0; i < frames; ++i) {
    const float mixed =
        (mono_scratch_[2 * std::size_t(i)] + mono_scratch_[2 * std::size_t(i) + 1]) / 2;
    if constexpr (std::is_same_v<Sample, float>) {
      stream[i] = mixed;
    } else {
      stream[i] = Sample(std::clamp(mixed, -1.0f, 1.0f) * 32767.0f);
    }
  }
}

void FluidSequencer::DropPlayer() {
  player_.reset();
  // Controllers and programs of the music before do not carry over, and its sounding notes end
  // at once. The reset alone lets notes ring out through their release, and coming after the
  // sounds-off it would even revive them; in this order both hold.
  fluid_synth_system_reset(synth_.get());
  fluid_synth_all_sounds_off(synth_.get(), -1);
}

bool FluidSequencer::LoadFile(const std::filesystem::path& file) {
  if (soundfont_.empty() && !synth_) return false;
  std::optional<std::vector<std::uint8_t>> bytes = ReadMidiBytes(file);
  if (!bytes) return false;
  const std::optional<std::uint32_t> ticks = MidiFileTicks(*bytes);
  if (!ticks) return false;
  // The synthesizer and its soundfont (tens of milliseconds, and most of the program's memory)
  // wait for the first music that can play: a run without music never loads them, and no run
  // waits for them before its first frame.
  if (!StartSynthesizer()) return false;
  {
    std::lock_guard guard(lock_);
    DropPlayer();
  }
  file_ = std::move(*bytes);
  file_ticks_ = *ticks;
  return true;
}

void FluidSequencer::StartPlayer() {
  if (!synth_ || file_.empty()) return;
  std::lock_guard guard(lock_);
  DropPlayer();
  // A fresh player for every start: it begins at tick 0 and never reports the position of
  // the play before it.
  player_.reset(new_fluid_player(synth_.get()));
  if (!player_) return;
  if (fluid_player_add_mem(player_.get(), file_.data(), file_.size()) != FLUID_OK ||
      fluid_player_play(player_.get()) != FLUID_OK) {
    player_.reset();
  }
}

void FluidSequencer::HaltPlayer() {
  if (!synth_) return;
  std::lock_guard guard(lock_);
  DropPlayer();
}

void FluidSequencer::UnloadFile() {
  HaltPlayer();
  file_.clear();
  file_ticks_ = 0;
}

bool FluidSequencer::ReachedEnd() {
  std::lock_guard guard(lock_);
  if (!player_) return true;
  // The player's status turns "done" only about three seconds after the last event, while the
  // notes ring out; its tick position reaches the last event's tick right when it plays. A
  // file that the player itself refuses is "done" at once.
  return fluid_player_get_status(player_.get()) == FLUID_PLAYER_DONE ||
         fluid_player_get_current_tick(player_.get()) >= std::int64_t(file_ticks_);
}

}  // namespace kiv::platform
