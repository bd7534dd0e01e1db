// The MIDI file reader the sequencer uses to refuse files it cannot play and to know when a
// file's last event has played.
//
// Properties: any bytes give a length or none, never a crash or a read past the end; a
// length fits the player's signed 32-bit tick counter; the reader stops after the tracks its
// header declares, so bytes appended to a readable file (here a track chunk whose length runs
// far past the end) change nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz_support.h"
#include "platform/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kiv::fuzz::Violated;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::optional<std::uint32_t> ticks = kiv::platform::MidiFileTicks(bytes);
  if (!ticks) return 0;
  if (*ticks > 0x7FFFFFFFu) Violated("a length past the player's tick counter");

  std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
  longer.insert(longer.end(), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
  if (kiv::platform::MidiFileTicks(longer) != ticks) Violated("appended bytes changed a length");
  return 0;
}
