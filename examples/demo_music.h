#pragma once

#include "tools/midi_writer.h"

namespace kiv::demo {

// The demo's theme: a quiet tune for piano, strings and bass, about ten seconds long, so
// its restart at the end is heard while the demo plays.
tools::MidiSong ThemeSong();

}  // namespace kiv::demo
