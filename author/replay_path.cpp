#include "author/replay_path.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "author/replay_pictures.h"
#include "common/app_folder.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "handheld/mod_duvix.h"
#include "platform/headless/headless_platform.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/monitor.h"
#include "scenario/script_reader.h"

namespace kiv::author {

namespace {

namespace fs = std::filesystem;
using platform::ObservedCall;

// A path that serves its events this often without ever stopping for the player is looping
// without a wait (a "/go" back to its own label); one that has run this long in virtual time
// waits for something that never comes. Both end the path instead of the replay.
constexpr std::uint64_t kPumpLimit = 20'000'000;
constexpr std::uint64_t kVirtualDeadline = 24ull * 60 * 60 * 1000;

struct MonitorEnd {
  int exit_status = 0;
  bool uncaught = false;  // an uncaught failure, shown in the monitor's message box
  int line = 0;
  std::string label;
};

// The monitor's own run, watched: the replay reads the interpreter's label, line, error and
// switches where each wait begins, and the line and label of an uncaught failure.
MonitorEnd RunMonitorWatched(platform::Platform& platform, const fs::path& folder,
                             const std::function<void(const scenario::Module1&)>& started,
                             const std::function<void(const std::string&)>& label_entered) {
  MonitorEnd end;
  scenario::MonitorWatch watch;
  watch.started = started;
  watch.label_entered = label_entered;
  watch.failed = [&end](const scenario::Module1& interpreter) {
    end.uncaught = true;
    if (interpreter.ScriptLine() > 0) {
      end.line = interpreter.ScriptLine();
      end.label = interpreter.CurrentLabel;
    }
  };
  end.exit_status = scenario::RunMonitor(platform, folder, watch);
  return end;
}

class PathDriver {
 public:
  PathDriver(const fs::path& folder, const ReplayScript& script, const PathPlan& plan)
      : folder_(folder), script_(script), plan_(plan) {}

  PathRun Run() {
    platform_.SetCallObserver([this](ObservedCall call) {
      if (interpreter_ == nullptr) return;
      if (call == ObservedCall::QueryKey) {
        OnQuery();
      } else {
        OnPump();
      }
    });
    platform_.SetPumpLimit(kPumpLimit);
    platform_.SetDeadline(kVirtualDeadline);
    const MonitorEnd end = RunMonitorWatched(
        platform_, folder_,
        [this](const scenario::Module1& interpreter) { interpreter_ = &interpreter; },
        [this](const std::string& label) { run_.labels_reached.insert(label); });
    interpreter_ = nullptr;  // gone with the run

    if (closing_) {
      // Ended by the replay itself; run_.end says why.
    } else if (platform_.TimedOut()) {
      run_.end = PathEnd::TimedOut;
      TakeStop(StopKind::End, last_label_, last_line_);
    } else if (end.exit_status != 0) {
      run_.end = PathEnd::Failure;
      const auto& boxes = platform_.MessageBoxes();
      if (!boxes.empty()) run_.failure = boxes.back().title + ": " + boxes.back().text;
      TakeStop(StopKind::Failure, end.uncaught ? end.label : last_label_,
               end.uncaught ? end.line : last_line_);
    } else if (saw_error_screen_) {
      run_.end = PathEnd::ScriptError;
    } else {
      run_.end = PathEnd::Ended;
      TakeStop(StopKind::End, last_label_, last_line_);
    }
    return std::move(run_);
  }

 private:
  // Every sampling of the pad queries each key once, after letting time pass; a pace since the
  // query before marks a new sampling.
  void OnQuery() {
    const std::uint64_t paces = platform_.PaceCount();
    if (paces == sampling_paces_) return;
    sampling_paces_ = paces;
    if (closing_) return;
    if (!in_wait_) {
      // The first sampling of a wait: nothing is held, so the wait's check that every key is
      // let go passes at once, and the screen is the one the player is shown.
      BeginWait();
      return;
    }
    if (samplings_left_ == 0) StartPress(NextPress());
    const std::uint64_t now = platform_.Clock().Elapsed();
    platform_.HoldKeys(now, now + 1, held_.keys);
    if (--samplings_left_ == 0 && held_.ends_wait) in_wait_ = false;
  }

  void OnPump() {
    NoteLabel(interpreter_->CurrentLabel);
    last_line_ = interpreter_->ScriptLine();
    // A save or a load shows its notice and then waits two seconds: the first pump after the
    // notice was shown is within that wait.
    if (presents_before_notice_ && platform_.PresentCount() != *presents_before_notice_) {
      presents_before_notice_.reset();
      TakeStop(StopKind::Notice, interpreter_->CurrentLabel, last_line_);
    }
  }

  void BeginWait() {
    in_wait_ = true;
    presents_before_notice_.reset();
    wait_presses_.clear();
    const scenario::Module1& interpreter = *interpreter_;
    const int line = interpreter.ScriptLine();
    std::optional<ReplayScript::Menu> menu;
    wait_kind_ = StopKind::Page;
    if (!interpreter.ErrorDetail.empty()) {
      wait_kind_ = StopKind::ErrorScreen;
      saw_error_screen_ = true;
      run_.error_detail = interpreter.ErrorDetail;
    } else if ((menu = script_.MenuAtLine(line))) {
      wait_kind_ = StopKind::Menu;
    }
    if (!TakeStop(wait_kind_, interpreter.CurrentLabel, line)) return;
    if (!menu || next_given_ < plan_.presses.size()) return;

    if (!menus_seen_.insert({line, interpreter.CurrentLabel, interpreter.Switches}).second) {
      Close(PathEnd::MenuSeenBefore);
      return;
    }
    int chosen = next_choice_ < plan_.choices.size() ? plan_.choices[next_choice_] : 0;
    ++next_choice_;
    chosen = std::clamp(chosen, 0, menu->rows - 1);
    run_.menus.push_back({run_.stops.size() - 1, menu->rows, chosen});
    wait_presses_.assign(std::size_t(chosen), Press::Down);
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
    const bool request = press == Press::Save || press == Press::Load;
    if (request && wait_kind_ != StopKind::Page) {
      // Only a page takes a save or a load; elsewhere the keys are a direction like any other.
      held_.samplings = 2;
      held_.ends_wait = false;
    }
    if (request && held_.ends_wait) presents_before_notice_ = platform_.PresentCount();
    samplings_left_ = held_.samplings;
    presses_since_stop_.push_back(press);
  }

  bool TakeStop(StopKind kind, const std::string& label, int line) {
    if (run_.stops.size() >= plan_.max_stops) {
      if (!closing_) Close(PathEnd::ScreenLimit);
      return false;
    }
    // Kept as its greys, a quarter of the window's pixels, while the path is played.
    Stop stop{kind,       label,
              line,       std::move(presses_since_stop_),
              NewMusic(), WindowPicture(platform_.Shown())};
    presses_since_stop_.clear();
    run_.stops.push_back(std::move(stop));
    NoteLabel(label);
    return true;
  }

  // The music commands sent since the last stop, without the once-a-second status query, the
  // folder left out of the file names.
  std::vector<std::string> NewMusic() {
    std::vector<std::string> music;
    const auto& commands = platform_.HeadlessMusic().Commands();
    const std::string prefix = Utf8FromPath(folder_ / "");
    for (; music_seen_ < commands.size(); ++music_seen_) {
      std::string command = commands[music_seen_];
      if (command.rfind("status ", 0) == 0) continue;
      for (std::size_t at; (at = command.find(prefix)) != std::string::npos;) {
        command.erase(at, prefix.size());
      }
      music.push_back(std::move(command));
    }
    return music;
  }

  void NoteLabel(const std::string& label) {
    if (label == last_label_) return;
    last_label_ = label;
  }

  // Ends the run at the next pump: the interpreter's close handler ends it as a closed window
  // does. Nothing is held from here on, so every wait goes on pumping.
  void Close(PathEnd end) {
    closing_ = true;
    run_.end = end;
    platform_.RequestCloseAt(platform_.Clock().Elapsed());
  }

  const fs::path folder_;
  const ReplayScript& script_;
  const PathPlan& plan_;
  platform::HeadlessPlatform platform_;
  const scenario::Module1* interpreter_ = nullptr;
  PathRun run_;

  bool in_wait_ = false;
  StopKind wait_kind_ = StopKind::Page;
  std::uint64_t sampling_paces_ = UINT64_MAX;
  std::deque<Press> wait_presses_;  // planned for the wait under way
  std::size_t next_given_ = 0;
  std::size_t next_choice_ = 0;
  PressHold held_;
  int samplings_left_ = 0;
  std::vector<Press> presses_since_stop_;
  std::optional<int> presents_before_notice_;
  std::size_t music_seen_ = 0;
  bool closing_ = false;
  bool saw_error_screen_ = false;
  std::set<std::tuple<int, std::string, std::array<std::uint8_t, 128>>> menus_seen_;
  std::string last_label_;
  int last_line_ = 0;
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
  for (const JumpingCommand& command : walk_.jumping) {
    const CommandUse use = walk_.ReadCommand(command.position);
    if (use.entry->command != scenario::Command::Sel || use.ran_out || use.arguments.empty()) {
      continue;
    }
    menus_.push_back({walk_.Line(use.arguments.back()), use.position});
  }
  // The first menu ending on a line stands for it.
  std::stable_sort(menus_.begin(), menus_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FieldOffset> label_fields;
  for (const LabelPass& pass : walk_.labels) label_fields.push_back(pass.field);
  std::sort(label_fields.begin(), label_fields.end());
  std::set<std::string_view> named;
  for (const FieldOffset field : label_fields) {
    if (named.insert(walk_.Text(field)).second) labels_.push_back(walk_.Text(field));
  }
}

std::optional<ReplayScript::Menu> ReplayScript::MenuAtLine(int line) const {
  const auto found = std::lower_bound(
      menus_.begin(), menus_.end(), line,
      [](const std::pair<int, FieldOffset>& menu, int l) { return menu.first < l; });
  if (found == menus_.end() || found->first != line) return std::nullopt;
  const CommandUse use = walk_.ReadCommand(found->second);
  Menu menu;
  menu.rows = std::max(use.menu.count, 1);
  menu.texts.assign(use.menu.texts.begin(), use.menu.texts.begin() + use.menu.count);
  return menu;
}

PathRun PlayPath(const fs::path& folder, const ReplayScript& script, const PathPlan& plan) {
  return PathDriver(folder, script, plan).Run();
}

}  // namespace kiv::author
