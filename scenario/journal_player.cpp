#include "scenario/journal_player.h"

#include <chrono>
#include <utility>

#include "common/messages.h"
#include "common/shift_jis.h"
#include "scenario/module1.h"

namespace kiv::scenario {

namespace {

// A run played back that goes this long in real time without a wait for the player is looping
// without one: it goes live, so the author sees what it does.
constexpr std::chrono::milliseconds kNoWaitBudget{4000};

std::string_view WaitName(WaitKind kind) {
  switch (kind) {
    case WaitKind::Page:
      return Tr("the page");
    case WaitKind::Menu:
      return Tr("the menu");
    case WaitKind::ErrorScreen:
      return Tr("the error screen");
    case WaitKind::Notice:
      return Tr("the notice");
    case WaitKind::Delay:
      return Tr("the delay");
    case WaitKind::End:
      return Tr("the end");
  }
  return Tr("the wait");
}

std::string_view PageAnswer(int request) {
  return request == 1 ? Tr("asked to save") : request == 2 ? Tr("asked to load") : Tr("pressed A");
}

bool IsPadWait(WaitKind kind) {
  return kind == WaitKind::Page || kind == WaitKind::Menu || kind == WaitKind::ErrorScreen;
}

}  // namespace

JournalPlayer::JournalPlayer(platform::UnseenPlay& desktop, AuthorNote note)
    : desktop_(desktop), note_(std::move(note)) {
  desktop_.SetOverdue(kNoWaitBudget, [this] {
    if (!Playing()) return;
    StopHere(run_ ? LineOf(*run_) : 0,
             TrFormat("stopped: the script has run for {1} seconds without waiting for the player",
                      kNoWaitBudget.count() / 1000));
  });
}

void JournalPlayer::PlayAnswers(std::vector<JournalEntry> entries, std::optional<WaitKind> standing,
                                std::string_view what) {
  PlayNothing();
  what_ = what;
  from_journal_ = true;
  entries_ = std::move(entries);
  standing_ = standing;
  playing_ = !entries_.empty();
}

void JournalPlayer::PlayPresses(std::vector<Press> presses, std::string_view what) {
  PlayNothing();
  what_ = what;
  from_journal_ = false;
  presses_ = std::move(presses);
  playing_ = !presses_.empty();
}

void JournalPlayer::PlayNothing() {
  entries_.clear();
  presses_.clear();
  next_entry_ = next_press_ = 0;
  standing_.reset();
  playing_ = false;
  ended_sooner_ = false;
  ended_sooner_note_.clear();
  last_answered_line_ = 0;
  in_pad_wait_ = false;
  samplings_left_ = 0;
  wait_presses_.clear();
}

void JournalPlayer::RunStarted(const Module1& run) {
  run_ = &run;
  if (playing_) desktop_.BeginUnseen();
}

void JournalPlayer::RunFailed(const Module1& run) {
  // The failure's box is for the author to see, live.
  if (Playing()) StopHere(LineOf(run), Tr("stopped: the run failed, as its box says"));
}

int JournalPlayer::LineOf(const Module1& run) const {
  // A label searched for and not found leaves no field read last: the place is then the
  // wait that led there.
  return run.ScriptLine() > 0 ? run.ScriptLine() : last_answered_line_;
}

void JournalPlayer::WaitBegan(const Module1& run, const WaitBegin& wait) {
  if (!Playing()) return;
  if (IsPadWait(wait.kind)) desktop_.MarkProgress();
  if (wait.kind == WaitKind::End) return ScriptEnded(run);
  // Where the answers run out, the author stood: the run is theirs again from this wait on.
  if (!AnswersLeft()) return GoLiveWhereTheAuthorStood(run, wait);
  if (wait.kind == WaitKind::Delay || wait.kind == WaitKind::Notice) return;
  if (wait.kind == WaitKind::ErrorScreen) {
    std::string detail = sjis::ToUtf8Excerpt(run.ErrorDetail(), sjis::kExcerptBytes);
    return StopHere(run.ErrorScreenLine(), TrFormat("stopped at the error screen: {1}", detail));
  }
  if (from_journal_ && !AnswerFromJournal(run, wait)) return;
  wait_kind_ = wait.kind;
  last_answered_line_ = run.ScriptLine();
  last_answered_kind_ = wait.kind;
  BeginPadWait();
}

bool JournalPlayer::AnswerFromJournal(const Module1& run, const WaitBegin& wait) {
  const JournalEntry& entry = entries_[next_entry_];
  const std::string_view at = WaitName(wait.kind);
  if (wait.kind == WaitKind::Page && entry.wait == WaitKind::Menu) {
    StopHere(LineOf(run),
             TrFormat("stopped at {1}: a menu was here, the journal chose row {2} of {3}", at,
                      entry.chosen + 1, entry.rows));
    return false;
  }
  if (wait.kind == WaitKind::Menu && entry.wait == WaitKind::Page) {
    StopHere(LineOf(run), TrFormat("stopped at {1}: a page was here, the journal {2}", at,
                                   PageAnswer(entry.request)));
    return false;
  }
  if (wait.kind == WaitKind::Menu && entry.chosen >= wait.rows) {
    StopHere(LineOf(run),
             wait.rows == 1
                 ? TrFormat("stopped at {1}: it has {2} row now, the journal chose row {3}", at,
                            wait.rows, entry.chosen + 1)
                 : TrFormat("stopped at {1}: it has {2} rows now, the journal chose row {3}", at,
                            wait.rows, entry.chosen + 1));
    return false;
  }
  ++next_entry_;
  wait_presses_.clear();
  if (wait.kind == WaitKind::Menu) {
    // Down from where the cursor stands now to the row chosen, as the player went.
    const int downs = (entry.chosen - wait.cursor + wait.rows) % wait.rows;
    wait_presses_.assign(std::size_t(downs), Press::Down);
    wait_presses_.push_back(Press::A);
  } else {
    wait_presses_.push_back(entry.request == 1   ? Press::Save
                            : entry.request == 2 ? Press::Load
                                                 : Press::A);
  }
  return true;
}

void JournalPlayer::WaitEnded(const Module1&, const WaitEnd&) {
  in_pad_wait_ = false;
  samplings_left_ = 0;
}

void JournalPlayer::BeginPadWait() {
  in_pad_wait_ = true;
  first_sampling_ = true;
  samplings_left_ = 0;
}

void JournalPlayer::PadSampling() {
  if (!Playing()) return;
  if (!in_pad_wait_ || first_sampling_) {
    // Nothing is held when a wait begins, so its check that every key is let go passes at
    // once; the presses start at the sampling after it. Between waits nothing is held either.
    first_sampling_ = false;
    desktop_.HoldKeys({});
    return;
  }
  if (samplings_left_ == 0) {
    if (!wait_presses_.empty()) {
      StartPress(wait_presses_.front());
      wait_presses_.pop_front();
    } else if (!from_journal_ && next_press_ < presses_.size()) {
      StartPress(presses_[next_press_++]);
    } else {
      // The presses ended inside a wait (a Down in a menu): the author stands here.
      if (!from_journal_) return GoLive();
      desktop_.HoldKeys({});
      return;
    }
  }
  desktop_.HoldKeys(held_.keys);
  --samplings_left_;
}

void JournalPlayer::StartPress(Press press) {
  held_ = HoldOf(press);
  // Only a page takes a save or a load; elsewhere the keys are a direction like any other.
  const bool request = press == Press::Save || press == Press::Load;
  if (request && wait_kind_ != WaitKind::Page) held_.samplings = 2;
  samplings_left_ = held_.samplings;
}

void JournalPlayer::StopHere(int line, std::string_view reason) {
  GoLive();
  if (note_) {
    note_(std::string(kScriptFileName) + ":" + std::to_string(line) + ": " +
          TrFormat("{1} {2}", what_, reason));
  }
}

void JournalPlayer::GoLiveWhereTheAuthorStood(const Module1& run, const WaitBegin& wait) {
  // A wait of another kind than the one the author left is worth a line: the edit changed
  // what is there (a label gone shows the error screen).
  // An author who stood at the error screen has most likely just mended what it showed.
  if (!standing_ || !IsPadWait(*standing_) || !IsPadWait(wait.kind) || wait.kind == *standing_ ||
      *standing_ == WaitKind::ErrorScreen) {
    return GoLive();
  }
  if (wait.kind == WaitKind::ErrorScreen) {
    return StopHere(run.ErrorScreenLine(),
                    TrFormat("stopped at the error screen: {1}",
                             sjis::ToUtf8Excerpt(run.ErrorDetail(), sjis::kExcerptBytes)));
  }
  StopHere(LineOf(run), TrFormat("stopped at {1}: the author stood at {2} before",
                                 WaitName(wait.kind), WaitName(*standing_)));
}

void JournalPlayer::GoLive() {
  playing_ = false;
  in_pad_wait_ = false;
  samplings_left_ = 0;
  wait_presses_.clear();
  desktop_.GoLive();
}

void JournalPlayer::ScriptEnded(const Module1&) {
  // The end is no place to stand: the run ends here, unseen, and the monitor plays it again
  // to the wait answered last.
  playing_ = false;
  ended_sooner_ = true;
  if (last_answered_line_ == 0) {
    ended_sooner_note_ = std::string(kScriptFileName) + ": " +
                         TrFormat("{1} stopped: the script ends before its first wait now", what_);
    return;
  }
  std::string left;
  if (from_journal_) {
    const std::size_t answers = entries_.size() - next_entry_;
    if (answers > 0) {
      left = answers == 1 ? TrFormat(", the journal had {1} more answer", answers)
                          : TrFormat(", the journal had {1} more answers", answers);
    }
  } else {
    const std::size_t presses = presses_.size() - next_press_;
    if (presses > 0) {
      left = presses == 1 ? TrFormat(", {1} press was left", presses)
                          : TrFormat(", {1} presses were left", presses);
    }
  }
  ended_sooner_note_ = std::string(kScriptFileName) + ":" + std::to_string(last_answered_line_) +
                       ": " +
                       TrFormat("{1} stopped at {2}: the script ends after it now{3}", what_,
                                WaitName(last_answered_kind_), left);
}

}  // namespace kiv::scenario
