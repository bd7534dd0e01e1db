#pragma once

// What the author's inspector shows of a run, as a value: the panel is drawn from this alone,
// so the same view always gives the same pixels.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "scenario/module1.h"
#include "scenario/run_observer.h"

namespace kiv::scenario {

// The music as the panel tells it: what the run asked for, and what the device says of it.
enum class MusicState {
  None,      // no "/bgm" yet in this run
  Stopped,   // "/!" stopped it
  Playing,   // the device plays it
  AtItsEnd,  // played to its end; the music check starts it again within a second
  Silent,    // the device could not open it (missing, no MIDI file, a name it refuses)
  Other,     // the device answers something else (paused, seeking, a failure)
};

struct InspectorView {
  // The wait the run stands in, as it began.
  struct Wait {
    WaitKind kind = WaitKind::Page;
    int rows = 0;         // a menu's rows
    std::int32_t ms = 0;  // a notice's or a delay's length
  };

  std::string label;         // the current label, Shift-JIS, "*" included; empty before the first
  int line = 0;              // the line of the field read last; 0 before the first
  std::optional<Wait> wait;  // nothing while the run goes on without waiting
  SwitchBytes switches{};
  std::bitset<kSwitchCount> recently_changed;  // changed in the last second
  std::string music;  // the music's name as the script names it (Shift-JIS)
  MusicState music_state = MusicState::None;
  std::string picture;  // the file name of the last picture shown (Shift-JIS, with ".bmp")
  std::uint64_t journal_waits = 0;  // the answers in the journal (F5 plays them back)
};

}  // namespace kiv::scenario
