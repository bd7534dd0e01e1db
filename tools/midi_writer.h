#pragma once

// A small Standard MIDI File writer (format 0, one track) for the music of the demo and of
// the tests.

#include <cstdint>
#include <string>
#include <vector>

namespace kiv::tools {

struct MidiNote {
  std::uint32_t start;     // in ticks
  std::uint32_t duration;  // in ticks
  std::uint8_t channel;    // 0..15
  std::uint8_t key;        // 0..127
  std::uint8_t velocity;   // 1..127
};

struct MidiSong {
  std::uint16_t ticks_per_quarter = 480;
  std::uint32_t microseconds_per_quarter = 500000;              // 120 beats per minute
  std::vector<std::pair<std::uint8_t, std::uint8_t>> programs;  // channel, General MIDI program
  std::vector<MidiNote> notes;
  // The end of the track in ticks; 0 puts it right after the last note ends.
  std::uint32_t end = 0;
};

// The bytes of the song as a MIDI file.
std::string WriteMidi(const MidiSong& song);

// The song's length in milliseconds, to its end of track.
std::uint32_t MidiLengthMs(const MidiSong& song);

}  // namespace kiv::tools
