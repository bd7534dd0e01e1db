#include "scenario/journal_recorder.h"

#include "scenario/module1.h"

namespace kiv::scenario {

void JournalRecorder::RunStarted(const Module1&) {
  journal_ = {};
}

void JournalRecorder::WaitBegan(const Module1& run, const WaitBegin& wait) {
  // The end of the script is no place to stand: the run is over.
  if (wait.kind == WaitKind::End) {
    journal_.standing.reset();
    return;
  }
  journal_.standing = wait.kind;
  under_way_ = JournalEntry{};
  under_way_.wait = wait.kind;
  under_way_.rows = wait.rows;
  under_way_.cursor = wait.cursor;
  under_way_.line = run.ScriptLine();
}

void JournalRecorder::WaitEnded(const Module1&, const WaitEnd& end) {
  journal_.standing.reset();
  // Only a page and a menu take an answer that leads on: the error screen's A ends the run,
  // and a delay or a notice ends by itself.
  if (end.kind != WaitKind::Page && end.kind != WaitKind::Menu) return;
  JournalEntry entry = under_way_;
  entry.wait = end.kind;
  entry.request = end.request;
  entry.chosen = end.chosen;
  journal_.entries.push_back(entry);
}

}  // namespace kiv::scenario
