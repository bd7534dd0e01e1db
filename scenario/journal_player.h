#pragma once

// The monitor's listener that plays a run back, unseen, to where the author stood: the answers
// of a journal (a reload, F5) or a list of presses (--keys), given at the waits the run tells
// of, on the pad of the unseen desktop. At the wait where the answers run out the run goes live.
// A journal that no longer fits the edited script (a menu with fewer rows, a page where a menu
// was, the error screen) stops at the first wait that does not fit, which goes live instead,
// with one line for the author saying where and why. The script ending before the journal
// does cannot be stood at: the player says so, and the monitor plays the run again to the last
// wait before the end.

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unseen_play.h"
#include "scenario/journal.h"
#include "scenario/pad_presses.h"
#include "scenario/run_observer.h"

namespace kiv::scenario {

// A line for the author, without its end of line.
using AuthorNote = std::function<void(std::string_view line)>;

class JournalPlayer final : public RunObserver {
 public:
  JournalPlayer(platform::UnseenPlay& desktop, AuthorNote note);

  // What the next run plays unseen before it goes live: a journal's answers, or presses as the
  // author types them. Nothing to play starts the run live. `what` names the source in the
  // author's lines ("reload", "--keys").
  // `standing` is the wait the journal was taken at, if any: the one the run goes live at.
  void PlayAnswers(std::vector<JournalEntry> entries, std::optional<WaitKind> standing,
                   std::string_view what);
  void PlayPresses(std::vector<Press> presses, std::string_view what);
  // Nothing to play: the next run starts live.
  void PlayNothing();

  // The unseen run reached the script's end: the monitor plays it again to the wait before.
  bool EndedSooner() const { return ended_sooner_; }
  // The line that says so, once the run that stands at the wait before is live.
  const std::string& EndedSoonerNote() const { return ended_sooner_note_; }

  // --- what the run tells ---
  void RunStarted(const Module1& run) override;
  void RunFailed(const Module1& run) override;
  void WaitBegan(const Module1& run, const WaitBegin& wait) override;
  void WaitEnded(const Module1& run, const WaitEnd& end) override;
  void PadSampling() override;

 private:
  bool Playing() const { return playing_ && desktop_.Unseen(); }
  bool AnswersLeft() const {
    return from_journal_ ? next_entry_ < entries_.size() : next_press_ < presses_.size();
  }
  // A journal's next answer at this wait: the presses that give it, or false with the run
  // stopped here when the wait does not take it.
  bool AnswerFromJournal(const Module1& run, const WaitBegin& wait);
  void BeginPadWait();
  void StartPress(Press press);
  // Goes live here and tells the author why the play stopped short.
  void StopHere(int line, std::string_view reason);
  void GoLive();
  int LineOf(const Module1& run) const;
  void GoLiveWhereTheAuthorStood(const Module1& run, const WaitBegin& wait);
  void ScriptEnded(const Module1& run);

  platform::UnseenPlay& desktop_;
  AuthorNote note_;
  std::string what_ = "reload";
  bool from_journal_ = true;
  std::vector<JournalEntry> entries_;
  std::optional<WaitKind> standing_;
  std::vector<Press> presses_;
  std::size_t next_entry_ = 0;
  std::size_t next_press_ = 0;
  bool playing_ = false;
  const Module1* run_ = nullptr;

  bool in_pad_wait_ = false;
  bool first_sampling_ = false;
  WaitKind wait_kind_ = WaitKind::Page;
  std::deque<Press> wait_presses_;  // a journal's answer at the wait under way
  PressHold held_;
  int samplings_left_ = 0;

  int last_answered_line_ = 0;
  WaitKind last_answered_kind_ = WaitKind::Page;
  bool ended_sooner_ = false;
  std::string ended_sooner_note_;
};

}  // namespace kiv::scenario
