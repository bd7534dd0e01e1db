#include "platform/sequencer_device.h"

#include "platform/music_file_name.h"

namespace kiv::platform {

bool SequencerDevice::Open(const std::filesystem::path& file) {
  // One file at a time, as the system's sequencer keeps one under its name.
  if (open_ || MusicFileRefusal(file) || !LoadFile(file)) return false;
  open_ = true;
  started_ = false;
  return true;
}

void SequencerDevice::PlayFromStart() {
  if (!open_) return;
  StartPlayer();
  started_ = true;
}

void SequencerDevice::Stop() {
  if (!open_) return;
  HaltPlayer();
  started_ = false;
}

void SequencerDevice::Close() {
  if (!open_) return;
  HaltPlayer();
  UnloadFile();
  open_ = false;
  started_ = false;
}

MusicMode SequencerDevice::Mode() {
  if (!open_) return MusicMode::NotOpen;
  return started_ && !ReachedEnd() ? MusicMode::Playing : MusicMode::Stopped;
}

}  // namespace kiv::platform
