#pragma once

// The browser's music: the page's synthesizer (FluidSynth built for the browser, with the
// General MIDI soundfont of the Linux build) plays the open MIDI file. A file that is no whole
// MIDI file is refused here, as the Linux sequencer refuses it; a page without a synthesizer
// (no soundfont, or no audio at all) is silent.

#include <cstdint>
#include <filesystem>

#include "platform/sequencer_device.h"

namespace kiv::platform {

class WebMusic : public SequencerDevice {
 protected:
  bool LoadFile(const std::filesystem::path& file) override;
  void StartPlayer() override;
  void HaltPlayer() override;
  void UnloadFile() override;
  bool ReachedEnd() override;
};

}  // namespace kiv::platform
