#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/mixer_audio.h"
#include "platform/sequencer_device.h"

namespace kiv::platform {

// The music device over FluidSynth: the synthesizer renders into the mixer's music hook on
// SDL's audio thread, and its MIDI file player is driven by that rendering, so the player's
// position is exactly the music that has been played. The file's end is its last event by the
// player's tick position, not the moment its notes have faded (the player's own status says
// "done" only seconds after that).
//
// The synthesizer starts, and loads its soundfont, at the first open of a file that can play.
// Without an audio device or a soundfont, or when the soundfont does not load, there is no
// synthesizer: every open fails, as for a missing file, and `SilenceReason` says why.
class FluidSequencer : public SequencerDevice {
 public:
  // Told once why music is silent, when that becomes known: at construction, or at the first
  // open when the soundfont does not load.
  using SilenceNotice = std::function<void(const std::string& reason)>;

  FluidSequencer(const MixerAudio& audio, const std::optional<std::filesystem::path>& soundfont,
                 SilenceNotice notice = {});
  ~FluidSequencer() override;
  FluidSequencer(const FluidSequencer&) = delete;
  FluidSequencer& operator=(const FluidSequencer&) = delete;

  // Why music is silent, for a one-line notice; empty when music can play.
  const std::string& SilenceReason() const { return silence_reason_; }

  // Whether the synthesizer has started (it has loaded its soundfont).
  bool Started() const { return synth_ != nullptr; }

  // Audio frames rendered since the device started: the music's own clock.
  std::uint64_t RenderedFrames() const { return rendered_frames_.load(); }

 protected:
  bool LoadFile(const std::filesystem::path& file) override;
  void StartPlayer() override;
  void HaltPlayer() override;
  void UnloadFile() override;
  bool ReachedEnd() override;

 private:
  struct SettingsFree {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
  };
  struct SynthFree {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
  };
  struct PlayerFree {
    void operator()(fluid_player_t* player) const {
      fluid_player_stop(player);
      delete_fluid_player(player);
    }
  };

  bool StartSynthesizer();
  void BecomeSilent(std::string reason);

  static void MixHook(void* self, std::uint8_t* stream, int length);
  void Render(std::uint8_t* stream, int length);
  template <typename Sample>
  void RenderAs(Sample* stream, int frames);
  void DropPlayer();  // with the lock held

  AudioFormat format_;
  SilenceNotice notice_;
  std::filesystem::path soundfont_;  // to load at the first music; empty once silent
  std::string silence_reason_;
  std::unique_ptr<fluid_settings_t, SettingsFree> settings_;
  std::unique_ptr<fluid_synth_t, SynthFree> synth_;
  bool hooked_ = false;

  // Shared with the audio thread, under `lock_`.
  std::mutex lock_;
  std::unique_ptr<fluid_player_t, PlayerFree> player_;
  std::vector<float> mono_scratch_;  // stereo frames for a one-channel device

  std::vector<std::uint8_t> file_;  // the loaded file's bytes
  std::uint32_t file_ticks_ = 0;    // the tick of its last event
  std::atomic<std::uint64_t> rendered_frames_ = 0;
};

}  // namespace kiv::platform
