/*
 * Measures MIDI files built in memory and compares their length in ticks, or their refusal, with a
 * table. TrackWriter writes the events of one track, MidiFile puts tracks behind a header, and
 * some finished files are then damaged at fixed byte positions. Those positions count on the
 * 14-byte header chunk standing first.
 */
#include "platform/midi_file.h"

#include <gtest/gtest.h>

#include "unit/sdl_test_support.h"

namespace kiv::platform {
namespace {

using sdl_test::MidiFile;
using sdl_test::TrackWriter;

// The count must not be larger than the file: the subtraction is unsigned and would wrap to a huge
// size.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}

struct Case {
  const char* name;
  std::vector<std::uint8_t> bytes;
  // No value means that the file must be refused.
  std::optional<std::uint32_t> ticks;
};

TEST(MidiFileTicks, MeasuresWholeFilesAndRefusesBrokenOnes) {
  const std::vector<std::uint8_t> tune = sdl_test::OneSecondTune();
  TrackWriter running;  // running status: note-on, then bare data bytes
  // The bytes 60, 0 come without a status and reuse 0x90. The program change 0xC0 takes a single
  // data byte. The delta times add up to 0 + 100 + 20 + 30 = 150.
  running.Delta(0).Raw({0x90, 60, 100}).Delta(100).Raw({60, 0}).Delta(20).Raw({0xC0, 5}).End(30);
  TrackWriter sysex;
  // The length 3 covers 0x7E, 0x7F and the closing 0xF7. A reader that skips the wrong number of
  // bytes would take data for delta times and miss 10 + 5 + 7 = 22.
  sysex.Delta(10).Raw({0xF0, 3, 0x7E, 0x7F, 0xF7}).Delta(5).Raw({0xFF, 0x01, 2, 'h', 'i'}).End(7);
  TrackWriter short_track;
  short_track.Note(60, 100).End();
  TrackWriter long_track;
  // This track lasts 700 + 50 = 750 ticks. Tracks of a format 1 file play together, so the file is
  // as long as its longest track and not the sum of 850.
  long_track.Note(48, 700).End(50);
  TrackWriter no_end;
  no_end.Note(60, 300);
  TrackWriter after_end;  // events after the end mark are never played
  after_end.Note(60, 100).End().Delta(5000).Raw({0x90, 60, 100});
  TrackWriter data_first;  // a data byte with no status before it
  data_first.Delta(0).Raw({60, 100}).End();
  TrackWriter system_message;
  system_message.Delta(0).Raw({0xF8}).End();
  TrackWriter half_event;  // a note-on that lacks its velocity
  half_event.Delta(0).Raw({0x90, 60});
  TrackWriter long_meta;  // a text longer than what is left of its track
  long_meta.Delta(0).Raw({0xFF, 0x01, 10, 'a'});
  TrackWriter overlong_delta;
  // A set top bit says that another byte follows. Here four such bytes come before the last one,
  // while the format allows a delta time four bytes in all.
  overlong_delta.Raw({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100}).End();

  std::vector<std::uint8_t> with_other_chunk = MidiFile(1, 96, {short_track, long_track});
  // The insertion at 14 puts the extra chunk between the header and the first track. Its length
  // field says 2, and skipping exactly those two bytes leads to the next track.
  with_other_chunk.insert(with_other_chunk.begin() + 14, {'X', 'x', 'x', 'x', 0, 0, 0, 2, 1, 2});

  std::vector<std::uint8_t> bad_tag = tune;
  bad_tag[0] = 'X';
  std::vector<std::uint8_t> bad_format = tune;
  // Header numbers are big-endian, so 9 is the low byte of the format, 11 that of the track count,
  // and 12 and 13 are the division.
  bad_format[9] = 3;
  std::vector<std::uint8_t> no_tracks = tune;
  no_tracks[11] = 0;
  std::vector<std::uint8_t> zero_division = tune;
  zero_division[12] = zero_division[13] = 0;
  std::vector<std::uint8_t> more_tracks_promised = tune;
  more_tracks_promised[11] = 2;

  const Case cases[] = {
      {"the one-second tune", tune, sdl_test::kTuneTicks},
      {"running status", MidiFile(0, 96, {running}), 150},
      {"system exclusive and text", MidiFile(0, 96, {sysex}), 22},
      {"longest of two tracks", MidiFile(1, 96, {short_track, long_track}), 750},
      {"unknown chunk skipped", with_other_chunk, 750},
      {"track without end mark", MidiFile(0, 96, {no_end}), 300},
      {"bytes after the end mark", MidiFile(0, 96, {after_end}), 100},
      {"empty", {}, std::nullopt},
      {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, std::nullopt},
      {"header only", Cut(tune, tune.size() - 14), std::nullopt},
      {"wrong tag", bad_tag, std::nullopt},
      {"format 3", bad_format, std::nullopt},
      {"no tracks", no_tracks, std::nullopt},
      {"division 0", zero_division, std::nullopt},
      {"a promised track missing", more_tracks_promised, std::nullopt},
      {"chunk longer than the file", Cut(tune, 1), std::nullopt},
      {"last event cut in half", MidiFile(0, 96, {half_event}), std::nullopt},
      {"meta event past its track", MidiFile(0, 96, {long_meta}), std::nullopt},
      {"data byte without status", MidiFile(0, 96, {data_first}), std::nullopt},
      {"system message in a track", MidiFile(0, 96, {system_message}), std::nullopt},
      {"delta time of five bytes", MidiFile(0, 96, {overlong_delta}), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MidiFileTicks(c.bytes), c.ticks) << c.name;
  }
}

}  // namespace
}  // namespace kiv::platform
