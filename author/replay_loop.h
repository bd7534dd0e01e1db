#pragma once

// A replay's path that runs in a loop without ever waiting for the player. The command loop
// never pauses, so a path that comes back to a read position with every switch as it was,
// and no wait in between, can only go round the same way for ever: nothing it does depends on
// anything else (the pad is read only in a wait, and virtual time moves only there). The
// watch notices that as the run enters labels, the only places a loop can close (reading on
// never comes back), and then follows the loop once more to name its lines.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "scenario/module1.h"
#include "scenario/run_observer.h"

namespace kiv::author {

// Lines first to last of one stretch that a loop reads straight through: from a label it
// jumps to, up to the field that asks for its next jump.
struct LineSpan {
  int first = 0;
  int last = 0;
};

// The lines a loop runs through, as stretches in the order of the script, those that touch or
// overlap taken together.
struct LoopLines {
  std::vector<LineSpan> spans;
  std::size_t jumps = 0;  // the jumps of one round of the loop
  bool all_named = true;  // whether the spans come from every one of them
};

// "over lines 1-5", "over lines 2-4, 9 and 12-14", and how many jumps a round makes when the
// loop has more than the ones named.
std::string LoopLinesText(const LoopLines& lines);
// Why a path that looped was ended, as the report and the index say it.
std::string LoopEnding(const LoopLines& lines);

class LoopWatch {
 public:
  // A wait began: whatever the run did before it, it does not repeat without the player.
  void Reset();
  // Told of each label the run enters; true once the loop is certain and its lines are known.
  bool Entered(const scenario::Module1& run, const scenario::LabelEntry& entry);
  const LoopLines& Lines() const { return lines_; }

 private:
  struct RunState {
    std::size_t position = 0;
    scenario::SwitchBytes switches{};
    bool operator==(const RunState&) const = default;
  };
  // A jump as offsets into the script; lines are counted only for the loop's report.
  struct Jump {
    std::optional<std::size_t> asked_at;  // the field that asked for it
    std::size_t label_at = 0;             // the label it reached
  };
  static constexpr std::size_t kListedJumps = 32;

  void Record(const scenario::Module1& run, const scenario::LabelEntry& entry);
  void NameLines(const scenario::Module1& run);

  // Brent's cycle search over the states at label entries, in constant memory: `saved` is
  // compared with each later state; it moves on to the present one whenever the count since
  // it reaches `power`, which then doubles, so any loop is found within a few rounds of it.
  std::optional<RunState> saved_;
  std::size_t power_ = 1;
  std::size_t since_saved_ = 0;

  // Once found: the entries of one more round, whose length is known, give the loop's jumps.
  std::size_t left_to_record_ = 0;
  bool recording_ = false;
  std::size_t jumps_ = 0;
  std::vector<Jump> listed_;  // the first few jumps of the round
  Jump last_jump_;            // and its last one
  LoopLines lines_;
};

}  // namespace kiv::author
