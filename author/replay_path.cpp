#include "author/replay_path.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "author/replay_pictures.h"
#include "common/app_folder.h"
#include "common/messages.h"
#include "common/utf8_path.h"
#include "platform/headless/headless_platform.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/monitor.h"
#include "scenario/run_observer.h"
#include "scenario/script_reader.h"

namespace kiv::author {

namespace {

namespace fs = std::filesystem;
using scenario::Module1;
using scenario::WaitKind;

// A path that serves its events this often without ever stopping for the player, or that has
// run this long in virtual time, is ended: a run that never repeats itself exactly but never
// waits either, or one that waits for something that never comes (a "/delay" in a loop).
constexpr std::uint64_t kPumpLimit = 20'000'000;
constexpr std::uint64_t kVirtualDeadline = 24ull * 60 * 60 * 1000;

// Plays one path: the monitor's own run on the headless platform, told by the run's observer
// where it waits, what it offers and what it does, and answering each wait for the player
// with presses held on the headless pad at the very samplings the wait takes.
class PathDriver final : public scenario::RunObserver {
 public:
  PathDriver(const fs::path& folder, const PathPlan& plan) : folder_(folder), plan_(plan) {}

  PathRun Run() {
    replaying_ = plan_.states != nullptr && !plan_.choices.empty();
    platform_.SetPumpLimit(kPumpLimit);
    platform_.SetDeadline(kVirtualDeadline);
    const int exit_status = scenario::RunMonitor(platform_, folder_, this);

    if (closing_) {
      // Ended by the replay itself; run_.end says why.
    } else if (platform_.TimedOut()) {
      run_.end = PathEnd::TimedOut;
      TakeStop(StopKind::End, ending_label_, ending_line_);
    } else if (saw_error_screen_) {
      // The error screen's A ends the run with a failure's status, but without a box: the
      // screen itself was the report, and its stop is taken.
      run_.end = PathEnd::ScriptError;
    } else if (exit_status != 0) {
      run_.end = PathEnd::Failure;
      const auto& boxes = platform_.MessageBoxes();
      if (!boxes.empty()) run_.failure = boxes.back().title + ": " + boxes.back().text;
      TakeStop(StopKind::Failure, ending_label_, ending_line_);
    } else {
      run_.end = PathEnd::Ended;  // its stop was taken where the script ended
    }
    return std::move(run_);
  }

  // --- what the run tells ---
  void RunEnding(const Module1& run) override { NoteWhereItEnds(run); }
  void RunFailed(const Module1& run) override {
    // Where a failure comes before any field was read, nothing names its place.
    if (run.ScriptLine() > 0) NoteWhereItEnds(run);
  }

  void WaitBegan(const Module1& run, const scenario::WaitBegin& wait) override {
    loop_.Reset();
    if (closing_) return;
    switch (wait.kind) {
      case WaitKind::Delay:
        return;
      case WaitKind::End:
        TakeStop(StopKind::End, run);
        return;
      case WaitKind::Notice:
        TakeStop(StopKind::Notice, run);
        return;
      case WaitKind::ErrorScreen:
        saw_error_screen_ = true;
        run_.error_detail = run.ErrorDetail();
        BeginPadWait(StopKind::ErrorScreen, run, wait);
        return;
      case WaitKind::Page:
        BeginPadWait(StopKind::Page, run, wait);
        return;
      case WaitKind::Menu:
        if (BeginPadWait(StopKind::Menu, run, wait)) {
          if (wait_stop_) {
            run_.stops[*wait_stop_].menu_rows.assign(wait.choices.begin(), wait.choices.end());
          }
          PlanMenu(run, wait);
        }
        return;
    }
  }

  void WaitEnded(const Module1&, const scenario::WaitEnd& end) override {
    if (end.kind == WaitKind::Menu && wait_stop_) run_.stops[*wait_stop_].row_chosen = end.chosen;
    wait_stop_.reset();
    in_pad_wait_ = false;
    samplings_left_ = 0;
  }

  void PadSampling() override {
    if (!in_pad_wait_ || closing_) return;
    if (first_sampling_) {
      // Nothing is held when a wait begins, so its check that every key is let go passes at
      // once; the presses start at the sampling after it.
      first_sampling_ = false;
      return;
    }
    if (samplings_left_ == 0) StartPress(NextPress());
    const std::uint64_t now = platform_.Clock().Elapsed();
    platform_.HoldKeys(now, now + 1, held_.keys);
    --samplings_left_;
  }

  void LabelEntered(const Module1& run, const scenario::LabelEntry& entry) override {
    waits_in_label_ = 0;
    if (entry.label != last_label_entered_) {
      last_label_entered_ = entry.label;
      run_.labels_reached.insert(last_label_entered_);
    }
    if (closing_ || !loop_.Entered(run, entry)) return;
    run_.loop = loop_.Lines();
    if (TakeStop(StopKind::End, run)) Close(PathEnd::Looped);
  }

  void MusicStarted(const Module1&, std::string_view, const fs::path& file) override {
    fs::path shown = file.lexically_relative(folder_);
    if (shown.empty()) shown = file;
    music_playing_ = GenericUtf8FromPath(shown);
    music_since_stop_.push_back(TrFormat("play {1}", music_playing_));
  }
  void MusicStopped(const Module1&) override {
    music_playing_.clear();
    music_since_stop_.push_back(std::string(Tr("stop")));
  }

 private:
  // A wait that samples the pad: its stop, and the presses that answer it from the next
  // sampling on. False when the path is to go no further.
  bool BeginPadWait(StopKind kind, const Module1& run, const scenario::WaitBegin& wait) {
    wait_stop_.reset();
    in_pad_wait_ = true;
    first_sampling_ = true;
    samplings_left_ = 0;
    wait_kind_ = kind;
    wait_presses_.clear();
    const bool stateful = kind != StopKind::ErrorScreen && next_given_ == plan_.presses.size();
    if (plan_.keep_states && stateful) {
      StopState kept{std::nullopt, StateAtWait(run, wait, platform_.Shown(), music_playing_)};
      return TakeStop(kind, run, std::move(kept));
    }
    if (!plan_.states || replaying_ || !stateful) return TakeStop(kind, run);
    WaitState state = StateAtWait(run, wait, platform_.Shown(), music_playing_);
    if (const std::optional<std::size_t> known = plan_.states->Find(state)) {
      run_.joins = known;
      run_.presses_after = presses_since_stop_;
      Close(PathEnd::Joined);
      return false;
    }
    if (AtLimit()) return TakeStop(kind, run);  // which ends the path
    const std::size_t number = plan_.states->Add(std::move(state));
    return TakeStop(kind, run, {number, std::nullopt});
  }

  // Once the given presses are used up, the menu is answered by the path's plan: Down to the
  // planned row, then A. A menu met again with the switches as before ends the path, as from
  // there the scenario can only repeat itself.
  void PlanMenu(const Module1& run, const scenario::WaitBegin& menu) {
    if (next_given_ < plan_.presses.size()) return;
    if (!plan_.states &&
        !menus_seen_.insert({run.ScenarioFile().Position(), run.CurrentLabel(), run.Switches()})
             .second) {
      Close(PathEnd::MenuSeenBefore);
      return;
    }
    int chosen = next_choice_ < plan_.choices.size() ? plan_.choices[next_choice_] : 0;
    ++next_choice_;
    const std::optional<std::size_t> stop = wait_stop_;  // nothing where it was replayed
    // Past the last planned choice, the path plays states not played before.
    if (next_choice_ >= plan_.choices.size()) replaying_ = false;
    chosen = std::clamp(chosen, 0, menu.rows - 1);
    const std::string text =
        std::size_t(chosen) < menu.choices.size() ? menu.choices[std::size_t(chosen)] : "";
    run_.menus.push_back({menu.rows, chosen, text, stop});
    const int downs = (chosen - menu.cursor + menu.rows) % menu.rows;
    wait_presses_.assign(std::size_t(downs), Press::Down);
    wait_presses_.push_back(Press::A);
  }

  Press NextPress() {
    if (!wait_presses_.empty()) {
      const Press press = wait_presses_.front();
      wait_presses_.pop_front();
      return press;
    }
    if (next_given_ < plan_.presses.size()) return plan_.presses[next_given_++];
    return Press::A;
  }

  void StartPress(Press press) {
    held_ = HoldOf(press);
    // Only a page takes a save or a load; elsewhere the keys are a direction like any other.
    const bool request = press == Press::Save || press == Press::Load;
    if (request && wait_kind_ != StopKind::Page) held_.samplings = 2;
    samplings_left_ = held_.samplings;
    presses_since_stop_.push_back(press);
  }

  // What a stop knows of its wait's state.
  struct StopState {
    std::optional<std::size_t> number;
    std::optional<WaitState> kept;
  };

  bool AtLimit() const { return run_.stops.size() >= plan_.max_stops; }

  bool TakeStop(StopKind kind, const Module1& run, StopState state = {}) {
    switches_ = run.Switches();
    return TakeStop(kind, run.CurrentLabel(), run.ScriptLine(), std::move(state));
  }

  bool TakeStop(StopKind kind, const std::string& label, int line, StopState state = {}) {
    ++waits_in_label_;
    if (replaying_) {
      // Played by an earlier path, which took its stops; the presses start afresh.
      presses_since_stop_.clear();
      music_since_stop_.clear();
      return true;
    }
    if (AtLimit()) {
      if (!closing_) Close(PathEnd::StateLimit);
      return false;
    }
    // Kept as its greys, a quarter of the window's pixels, while the path is played.
    std::vector<int> switches_on;
    for (std::size_t number = 0; number < switches_.size(); ++number) {
      if (switches_[number] != 0) switches_on.push_back(int(number));
    }
    Stop stop{kind,
              label,
              line,
              waits_in_label_,
              std::move(switches_on),
              std::move(presses_since_stop_),
              std::move(music_since_stop_),
              WindowPicture(platform_.Shown()),
              state.number,
              {},
              std::nullopt,
              std::move(state.kept)};
    presses_since_stop_.clear();
    music_since_stop_.clear();
    run_.stops.push_back(std::move(stop));
    wait_stop_ = run_.stops.size() - 1;
    if (plan_.taken) {
      plan_.taken(run_.stops.back());
      run_.stops.back().picture = {};
    }
    return true;
  }

  void NoteWhereItEnds(const Module1& run) {
    switches_ = run.Switches();
    ending_label_ = run.CurrentLabel();
    ending_line_ = run.ScriptLine();
  }

  // Ends the run at the next pump: the interpreter's close handler ends it as a closed window
  // does. Nothing is held from here on, so every wait goes on pumping.
  void Close(PathEnd end) {
    closing_ = true;
    run_.end = end;
    platform_.RequestCloseAt(platform_.Clock().Elapsed());
  }

  const fs::path folder_;
  const PathPlan& plan_;
  platform::HeadlessPlatform platform_;
  PathRun run_;

  bool in_pad_wait_ = false;
  bool first_sampling_ = false;
  StopKind wait_kind_ = StopKind::Page;
  std::deque<Press> wait_presses_;  // planned for the wait under way
  std::size_t next_given_ = 0;
  std::size_t next_choice_ = 0;
  PressHold held_;
  int samplings_left_ = 0;
  std::vector<Press> presses_since_stop_;
  std::vector<std::string> music_since_stop_;
  bool closing_ = false;
  bool saw_error_screen_ = false;
  bool replaying_ = false;     // on the part of the path an earlier path played
  std::string music_playing_;  // as the index names it; empty when none plays
  std::set<std::tuple<std::size_t, std::string, scenario::SwitchBytes>> menus_seen_;
  std::string last_label_entered_;
  LoopWatch loop_;
  std::string ending_label_;
  int ending_line_ = 0;
  std::optional<std::size_t> wait_stop_;  // the stop of the wait under way, if one was taken
  std::size_t waits_in_label_ = 0;        // stops since the run last entered a label
  scenario::SwitchBytes switches_{};      // at the last stop, or where the run ended
};

}  // namespace

std::optional<ReplayScript> ReadReplayScript(const fs::path& folder, std::string& error) {
  auto reader = std::make_unique<scenario::ScriptReader>();
  try {
    reader->Open(InFolder(folder, scenario::kScriptFileName));
  } catch (const scenario::ScenarioFailure& failure) {
    error = failure.what();
    return std::nullopt;
  }
  try {
    ScriptWalk walk(std::move(reader));
    walk.Walk();
    return ReplayScript(std::move(walk));
  } catch (const ScriptTooLarge& too_large) {
    error = too_large.what();
    return std::nullopt;
  }
}

ReplayScript::ReplayScript(ScriptWalk walk) : walk_(std::move(walk)) {
  std::vector<FieldOffset> label_fields;
  for (const LabelPass& pass : walk_.labels) label_fields.push_back(pass.field);
  std::sort(label_fields.begin(), label_fields.end());
  std::set<std::string_view> named;
  for (const FieldOffset field : label_fields) {
    if (named.insert(walk_.Text(field)).second) labels_.push_back(walk_.Text(field));
  }
}

std::optional<std::size_t> StateBook::Find(const WaitState& state) const {
  const auto found = numbers_.find(state);
  if (found == numbers_.end()) return std::nullopt;
  return found->second;
}

std::size_t StateBook::Add(WaitState state) {
  const std::size_t number = numbers_.size();
  numbers_.emplace(std::move(state), number);
  return number;
}

PathRun PlayPath(const fs::path& folder, const PathPlan& plan) {
  return PathDriver(folder, plan).Run();
}

}  // namespace kiv::author
