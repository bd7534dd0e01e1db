#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace kiv::platform {

// The music device of a backend that plays MIDI files itself (the SDL one over FluidSynth,
// the headless one on its virtual clock). A backend supplies the few things a player does
// with one file; this class keeps whether a file is open and has been started, refuses the
// names MusicFileRefusal names, and answers the mode, so every such backend answers alike.
class SequencerDevice : public MusicDevice {
 public:
  bool Open(const std::filesystem::path& file) override;
  void PlayFromStart() override;
  void Stop() override;
  void Close() override;
  MusicMode Mode() override;

 protected:
  // Loads the file; false when it is missing or no MIDI file.
  virtual bool LoadFile(const std::filesystem::path& file) = 0;
  // Plays the loaded file from its first event.
  virtual void StartPlayer() = 0;
  virtual void HaltPlayer() = 0;
  virtual void UnloadFile() = 0;
  // True once the loaded file's last event has played (not when its last note has faded).
  virtual bool ReachedEnd() = 0;

 private:
  bool open_ = false;
  bool started_ = false;  // since the last open or stop
};

}  // namespace kiv::platform
