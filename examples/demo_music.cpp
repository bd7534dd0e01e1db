#include "demo_music.h"

#include <array>

namespace kiv::demo {

tools::MidiSong ThemeSong() {
  tools::MidiSong song;
  song.ticks_per_quarter = 480;
  song.microseconds_per_quarter = 600000;  // 100 beats per minute
  constexpr std::uint8_t kPiano = 0, kBass = 1, kStrings = 2;
  song.programs = {{kPiano, 0}, {kBass, 32}, {kStrings, 48}};
  constexpr std::uint32_t kQuarter = 480, kBar = 4 * kQuarter;

  // Four bars of chords (A minor, F, C, G), each held by the strings with its root in the bass.
  const std::array<std::array<std::uint8_t, 3>, 4> chords = {
      {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
  // The melody, a quarter note a step; 0 is a rest.
  const std::array<std::uint8_t, 16> melody = {76, 72, 69, 72, 77, 76, 72, 69,
                                               67, 72, 76, 79, 74, 71, 67, 0};
  for (std::uint32_t bar = 0; bar < chords.size(); ++bar) {
    const std::uint32_t bar_start = bar * kBar;
    for (std::uint8_t key : chords[bar]) {
      song.notes.push_back({bar_start, kBar - 20, kStrings, key, 52});
    }
    song.notes.push_back(
        {bar_start, kQuarter * 2 - 20, kBass, std::uint8_t(chords[bar][0] - 24), 90});
    song.notes.push_back({bar_start + 2 * kQuarter, kQuarter * 2 - 20, kBass,
                          std::uint8_t(chords[bar][0] - 12), 80});
    for (std::uint32_t step = 0; step < 4; ++step) {
      const std::uint8_t key = melody[bar * 4 + step];
      if (key == 0) continue;
      song.notes.push_back({bar_start + step * kQuarter, kQuarter - 40, kPiano, key, 92});
    }
  }
  song.end = 4 * kBar;
  return song;
}

}  // namespace kiv::demo
