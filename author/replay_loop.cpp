/*
 * Finds the loop a path is caught in and puts it into words for the report. LoopWatch is told of
 * each label entry; one whose read position and switches equal the saved state proves the loop and
 * gives its length in entries. One more round is then recorded as jumps, which NameLines turns
 * into the line spans that LoopLinesText writes out. Reset has to come at each wait, or states
 * from both sides of it would be compared.
 */
#include "author/replay_loop.h"

#include <algorithm>

#include "common/messages.h"

namespace kiv::author {

namespace {

std::string SpanText(const LineSpan& span) {
  if (span.first == span.last) return std::to_string(span.first);
  return std::to_string(span.first) + "-" + std::to_string(span.last);
}

}  // namespace

std::string LoopLinesText(const LoopLines& lines) {
  const std::vector<LineSpan>& spans = lines.spans;
  const bool one_line = spans.size() == 1 && spans[0].first == spans[0].last;
  std::string listed;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (i > 0) listed += (i + 1 == spans.size() && lines.all_named) ? Tr(" and ") : Tr(", ");
    listed += SpanText(spans[i]);
  }
  if (!lines.all_named) listed += TrFormat(" and more: {1} jumps a round", lines.jumps);
  return one_line ? TrFormat("over line {1}", listed) : TrFormat("over lines {1}", listed);
}

std::string LoopEnding(const LoopLines& lines) {
  return TrFormat("it loops without waiting for the player, {1}", LoopLinesText(lines));
}

// This also drops a recording under way. `jumps_` and `listed_` can stay as they are, since the
// next match clears them.
void LoopWatch::Reset() {
  saved_.reset();
  power_ = 1;
  since_saved_ = 0;
  recording_ = false;
}

// With labels A, B and C going round, A is saved at entry 1, B at entry 2 and A again at entry 4;
// entry 7 matches with `since_saved_` at 3. Entries 8 to 10 are recorded, and the last of them
// returns true.
bool LoopWatch::Entered(const scenario::Module1& run, const scenario::LabelEntry& entry) {
  if (recording_) {
    Record(run, entry);
    if (--left_to_record_ > 0) return false;
    NameLines(run);
    recording_ = false;
    return true;
  }
  const RunState now{run.ScenarioFile().Position(), run.Switches()};
  if (!saved_) {
    saved_ = now;
    return false;
  }
  ++since_saved_;
  if (now == *saved_) {
    // The run stands where it stood `since_saved_` entries ago: that many more make the loop.
    recording_ = true;
    left_to_record_ = since_saved_;
    jumps_ = 0;
    listed_.clear();
    return false;
  }
  if (since_saved_ == power_) {
    saved_ = now;
    power_ *= 2;
    since_saved_ = 0;
  }
  return false;
}

void LoopWatch::Record(const scenario::Module1& run, const scenario::LabelEntry& entry) {
  if (!entry.by_jump) return;  // passed in sequence: inside a stretch
  ++jumps_;
  const Jump jump{entry.jumped_from, run.ScenarioFile().FieldStart().value_or(0)};
  if (listed_.size() < kListedJumps) {
    listed_.push_back(jump);
  } else {
    last_jump_ = jump;
  }
}

void LoopWatch::NameLines(const scenario::Module1& run) {
  lines_ = {};
  lines_.jumps = jumps_;
  // With 40 jumps a round, 32 are listed and `last_jump_` holds the fortieth.
  lines_.all_named = jumps_ <= listed_.size();
  if (listed_.empty()) return;  // a loop always jumps; nothing to name otherwise
  const scenario::ScriptReader& script = run.ScenarioFile();
  const auto from_line = [&](const Jump& jump) {
    return jump.asked_at ? script.LineAt(*jump.asked_at) : 0;
  };
  const auto label_line = [&](const Jump& jump) { return script.LineAt(jump.label_at); };
  // Each stretch runs from the label a jump reached to the field of the jump after it; the
  // last one leads round to the first jump again.
  std::vector<LineSpan> spans;
  for (std::size_t i = 0; i + 1 < listed_.size(); ++i) {
    spans.push_back({label_line(listed_[i]), from_line(listed_[i + 1])});
  }
  const Jump& last = lines_.all_named ? listed_.back() : last_jump_;
  spans.push_back({label_line(last), from_line(listed_.front())});
  std::sort(spans.begin(), spans.end(),
            [](const LineSpan& a, const LineSpan& b) { return a.first < b.first; });
  for (const LineSpan& span : spans) {
    if (!lines_.spans.empty() && span.first <= lines_.spans.back().last + 1) {
      lines_.spans.back().last = std::max(lines_.spans.back().last, span.last);
    } else {
      lines_.spans.push_back(span);
    }
  }
}

}  // namespace kiv::author
