/*
 * Gathers tempo, program changes and note edges as events at absolute ticks, sorts them, then
 * writes each after its distance from the one before. The track is built first because its byte
 * count goes ahead of it in the file. WriteMidi and MidiLengthMs share EndTick, so they agree on
 * where the song ends.
 */
#include "tools/midi_writer.h"

#include <algorithm>
#include <tuple>

namespace kiv::tools {

namespace {

void PutBig(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// Seven bits per byte, highest group first, the top bit set on all but the last: 480 becomes 0x83
// 0x60.
void PutVariableLength(std::string& out, std::uint32_t value) {
  std::string bytes(1, char(value & 0x7F));
  while (value >>= 7) bytes.insert(bytes.begin(), char(0x80 | (value & 0x7F)));
  out += bytes;
}

// An end set before the last note stops is pushed out to that note's end.
std::uint32_t EndTick(const MidiSong& song) {
  std::uint32_t end = song.end;
  for (const MidiNote& note : song.notes) end = std::max(end, note.start + note.duration);
  return end;
}

}  // namespace

std::string WriteMidi(const MidiSong& song) {
  // Events as (tick, order, bytes); note-offs sort before note-ons at the same tick.
  std::vector<std::tuple<std::uint32_t, int, std::string>> events;
  std::string tempo = "\xFF\x51\x03";
  PutBig(tempo, song.microseconds_per_quarter, 3);
  events.emplace_back(0, 0, tempo);
  for (const auto& [channel, program] : song.programs) {
    events.emplace_back(0, 1, std::string{char(0xC0 | channel), char(program)});
  }
  for (const MidiNote& note : song.notes) {
    events.emplace_back(
        note.start, 3, std::string{char(0x90 | note.channel), char(note.key), char(note.velocity)});
    events.emplace_back(note.start + note.duration, 2,
                        std::string{char(0x80 | note.channel), char(note.key), char(0)});
  }
  // If a key restarts on the tick where it ends, a later note-off would silence the new note.
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });

  std::string track;
  std::uint32_t now = 0;
  for (const auto& [tick, order, bytes] : events) {
    PutVariableLength(track, tick - now);
    track += bytes;
    now = tick;
  }
  PutVariableLength(track, EndTick(song) - now);
  // The explicit length keeps the final zero byte.
  track += std::string("\xFF\x2F\x00", 3);

  std::string file = "MThd";
  PutBig(file, 6, 4);
  PutBig(file, 0, 2);  // format 0
  PutBig(file, 1, 2);  // one track
  PutBig(file, song.ticks_per_quarter, 2);
  file += "MTrk";
  PutBig(file, std::uint32_t(track.size()), 4);
  file += track;
  return file;
}

std::uint32_t MidiLengthMs(const MidiSong& song) {
  // The product needs 64 bits: 9600 ticks times 500000 is already 4.8 billion.
  return std::uint32_t(std::uint64_t(EndTick(song)) * song.microseconds_per_quarter /
                       song.ticks_per_quarter / 1000);
}

}  // namespace kiv::tools
