#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace kiv::platform {

// The length of a Standard MIDI File in ticks: the tick of the last event (normally the
// end-of-track mark) of its longest track. Empty when the bytes are not a whole MIDI file of
// format 0, 1 or 2: a bad header, a missing or truncated track, or an event that runs past its
// track. The sequencer uses this both to refuse files it cannot play and to know, from the
// synthesizer's tick position, when the file's last event has played.
std::optional<std::uint32_t> MidiFileTicks(std::span<const std::uint8_t> bytes);

}  // namespace kiv::platform
