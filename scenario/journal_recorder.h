#pragma once

// The monitor's listener that keeps the journal of a run: every answer the run took, live or
// played back, so that after a reload the journal is the part played back followed by what
// the author answers from there, each answer once.

#include "scenario/journal.h"
#include "scenario/run_observer.h"

namespace kiv::scenario {

class JournalRecorder final : public RunObserver {
 public:
  // The journal so far, with the wait the run stands at now.
  const Journal& Taken() const { return journal_; }

  void RunStarted(const Module1& run) override;
  void WaitBegan(const Module1& run, const WaitBegin& wait) override;
  void WaitEnded(const Module1& run, const WaitEnd& end) override;

 private:
  Journal journal_;
  JournalEntry under_way_;  // the wait begun last, as its answer will be kept
};

}  // namespace kiv::scenario
