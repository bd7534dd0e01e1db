// The run's observer: what the interpreter and the handheld tell a listener, in the order it
// happens, each with the line and label the run stands at.

#include "scenario/run_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/shift_jis.h"
#include "scenario/module1.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

using platform::Key;
using scenario::Module1;
using scenario::WaitKind;

// Names each kind of wait for the event lines. The "?" is reached only by a value outside the
// listed kinds, so a kind added later shows up as "?" in the expected lists until it gets a case
// here.
std::string KindName(WaitKind kind) {
  switch (kind) {
    case WaitKind::Page:
      return "page";
    case WaitKind::Menu:
      return "menu";
    case WaitKind::ErrorScreen:
      return "error screen";
    case WaitKind::Notice:
      return "notice";
    case WaitKind::Delay:
      return "delay";
    case WaitKind::End:
      return "end";
  }
  return "?";
}

// Writes down every event as a line of text, and answers the waits for the player as a
// player would, by keys held on the headless pad a few milliseconds after the wait begins:
// the page presses in turn (A when none is left), and in a menu Down to `menu_row`, then A.
class EventLog final : public scenario::RunObserver {
 public:
  // The log keeps a reference to the platform and schedules keys on it during the run, so the
  // platform must outlive the log. The tests ensure this by declaring the ScenarioRun first.
  explicit EventLog(platform::HeadlessPlatform& platform) : platform_(platform) {}

  // One entry per page wait, taken from the front as each page begins. The keys of one entry are
  // held together, so {Ctrl, Down} is a single press that asks for a save.
  std::deque<std::set<Key>> page_presses;
  // Used for every menu of the run. It must lie from 0 to the menu's row count less one: WaitBegan
  // steps the cursor until it equals this row and would loop for ever on a row that does not
  // exist.
  int menu_row = 0;
  std::vector<std::string> events;

  void RunStarted(const Module1&) override { events.push_back("run started"); }
  void RunEnding(const Module1& run) override { events.push_back("run ending, " + Where(run)); }
  // Counts the boxes at the moment of the call, so the event line itself shows whether the failure
  // was told before or after its box appeared.
  void RunFailed(const Module1& run) override {
    events.push_back("run failed, " + Where(run) + ", boxes shown " +
                     std::to_string(platform_.MessageBoxes().size()));
  }

  // Logs the wait and also plays the player. The keys are scheduled from inside the callback
  // because only now is the clock reading known at which the wait begins, and their times are
  // counted from it.
  void WaitBegan(const Module1& run, const scenario::WaitBegin& wait) override {
    std::string event = KindName(wait.kind);
    // A length of zero is left out, so only waits that carry a duration show one.
    if (wait.ms > 0) event += " of " + std::to_string(wait.ms) + " ms";
    event += " begins, " + Where(run);
    if (wait.kind == WaitKind::Menu) {
      event += ":";
      for (const std::string& choice : wait.choices) event += " " + sjis::ToUtf8(choice);
      event += "; " + std::to_string(wait.rows) + " rows, cursor on " + std::to_string(wait.cursor);
    }
    if (wait.kind == WaitKind::ErrorScreen) event += ": " + sjis::ToUtf8(run.ErrorDetail());
    events.push_back(event);
    // Starts the count afresh for this wait; samplings made before it began must not appear in the
    // line WaitEnded writes.
    samplings_ = 0;

    const std::uint64_t now = platform_.Clock().Elapsed();
    // The wait samples the pad once to see every key let go, then polls it from t + 2 on. A
    // menu samples A and the direction one millisecond apart, then waits 70 ms.
    if (wait.kind == WaitKind::Page) {
      std::set<Key> keys = {Key::Z};
      if (!page_presses.empty()) {
        keys = page_presses.front();
        page_presses.pop_front();
      }
      // The press starts after the first sampling, which has to find no key held. The second
      // sampling finds it, hence the "2 samplings" the tests expect of a page.
      platform_.HoldKeys(now + 2, now + 3, keys);
    } else if (wait.kind == WaitKind::ErrorScreen) {
      platform_.HoldKeys(now + 2, now + 3, {Key::Z});
    } else if (wait.kind == WaitKind::Menu) {
      std::uint64_t poll = now + 2;
      // Only Down is used, so a row above the cursor is reached by wrapping: with 2 rows, cursor 1
      // goes to row 0. Each step takes 72 ms, the two samplings and the 70 ms wait. From cursor 0
      // to row 1, Down is held from now + 2 and A from now + 74, which makes 4 samplings: one for
      // the released keys, two for the Down poll, one for A.
      for (int row = wait.cursor; row != menu_row; row = (row + 1) % wait.rows, poll += 72) {
        // Held for 2 ms so that the direction, sampled a millisecond after A, still finds Down.
        platform_.HoldKeys(poll, poll + 2, {Key::Down});
      }
      platform_.HoldKeys(poll, poll + 1, {Key::Z});
    }
  }

  void WaitEnded(const Module1&, const scenario::WaitEnd& end) override {
    std::string event = KindName(end.kind) + " ends";
    // Notices and delays end without a count in their line, though PadSampling goes on counting
    // during them.
    if (end.kind != WaitKind::Notice && end.kind != WaitKind::Delay) {
      event += " after " + std::to_string(samplings_) + " samplings";
    }
    if (end.kind == WaitKind::Page) {
      // Request 0 is A and 1 is save; any other value is written as load.
      event += end.request == 0 ? ": A" : end.request == 1 ? ": save" : ": load";
    }
    if (end.kind == WaitKind::Menu) event += ": row " + std::to_string(end.chosen);
    if (end.kind == WaitKind::ErrorScreen) event += ": pad " + std::to_string(end.pad);
    events.push_back(event);
  }

  // Only counts, as a line for each sampling would swamp the log; WaitEnded turns the total into
  // text.
  void PadSampling() override { ++samplings_; }

  void LabelEntered(const Module1& run, const scenario::LabelEntry& entry) override {
    std::string how = "in sequence";
    // A jump without a starting position is the one that begins the run. Otherwise the position is
    // turned into a line of the script, so the event holds both ends of the jump: where it left
    // from and, through Where, where it landed.
    if (entry.by_jump) {
      how = entry.jumped_from
                ? "jump from line " + std::to_string(run.ScenarioFile().LineAt(*entry.jumped_from))
                : "the first jump";
    }
    events.push_back("label " + sjis::ToUtf8(entry.label) + ", " + how + ", " + Where(run));
  }
  void SwitchChanged(const Module1& run, int number, std::uint8_t value) override {
    events.push_back("switch " + std::to_string(number) + (value ? " on, " : " off, ") +
                     Where(run));
  }
  void PictureShown(const Module1& run, std::string_view name) override {
    events.push_back("picture " + sjis::ToUtf8(name) + ", " + Where(run));
  }
  void MusicStarted(const Module1& run, std::string_view name,
                    const std::filesystem::path& file) override {
    // Only the file's name is logged, without its folder, so the expected text does not depend on
    // where the run's folder lies.
    events.push_back("music " + sjis::ToUtf8(name) + " as " + file.filename().string() + ", " +
                     Where(run));
  }
  void MusicStopped(const Module1& run) override { events.push_back("music stops, " + Where(run)); }

 private:
  static std::string Where(const Module1& run) {
    return "line " + std::to_string(run.ScriptLine()) + " " + sjis::ToUtf8(run.CurrentLabel());
  }

  platform::HeadlessPlatform& platform_;
  int samplings_ = 0;
};

// Plays the script to its end and returns a copy of the log. The script, page_presses and menu_row
// must be set before. Events are never cleared, so each run needs its own log.
std::vector<std::string> Observe(ScenarioRun& run, EventLog& log) {
  run.exit_status = scenario::RunMonitor(run.platform, run.folder.path(), &log);
  return log.events;
}

TEST(RunObserver, TellsEveryWaitLabelSwitchPictureAndMusicWithItsLine) {
  ScenarioRun run;
  run.folder.Write("face.bmp", tools::EncodeBmp(128, 88, std::vector<std::uint32_t>(128 * 88, 0)));
  // Each field takes one line of the script, so a field's place in this list, counted from 1, is
  // the line number in the expected events.
  run.WriteScript(
      ScriptLines({"*init", "/on",  "3",      "/on",  "3",      "/pic", "face",   "/bgm",
                   "theme", "/msg", "one\\n", "//",   "/delay", "250",  "/delay", "0",
                   "/sel",  "Go",   "a",      "Stay", "b",      "//",   "x",      "*a",
                   "/exit", "*b",   "/!",     "*c",   "/off",   "3",    "/exit"}));
  EventLog log(run.platform);
  // Row 1 is "Stay", which leads to *b. The section *a is jumped over and must leave no event.
  log.menu_row = 1;
  // The whole list is compared, so an extra, missing or misplaced event fails the test.
  EXPECT_EQ(Observe(run, log),
            (std::vector<std::string>{
                "run started",
                "label *init, the first jump, line 1 *init",
                "switch 3 on, line 3 *init",  // the second "/on" changes nothing
                "picture face.bmp, line 7 *init",
                "music theme as theme.mid, line 9 *init",
                "page begins, line 11 *init",
                "page ends after 2 samplings: A",
                "delay of 250 ms begins, line 14 *init",  // "/delay 0" does not wait
                "delay ends",
                "menu begins, line 23 *init: Go Stay; 2 rows, cursor on 0",
                "menu ends after 4 samplings: row 1",
                "label *b, jump from line 23, line 26 *b",
                "music stops, line 27 *b",
                "label *c, in sequence, line 28 *c",
                "switch 3 off, line 30 *c",
                "end begins, line 31 *c",
                "run ending, line 31 *c",
            }));
  EXPECT_EQ(run.exit_status, 0);
}

TEST(RunObserver, TellsTheNoticesOfASaveAndALoadAndTheSwitchesTheLoadChanges) {
  ScenarioRun run;
  run.WriteScript(
      ScriptLines({"*init", "/msg", "one\\n", "//", "/on", "5", "/msg", "two\\n", "//", "/exit"}));
  EventLog log(run.platform);
  // Three entries serve five page waits: save, A, load, and then the default A for the two pages
  // that run again after the load.
  log.page_presses = {{Key::Ctrl, Key::Down}, {Key::Z}, {Key::Ctrl, Key::Up}};
  EXPECT_EQ(Observe(run, log), (std::vector<std::string>{
                                   "run started",
                                   "label *init, the first jump, line 1 *init",
                                   "page begins, line 3 *init",
                                   "page ends after 2 samplings: save",
                                   "notice of 2000 ms begins, line 3 *init",
                                   "notice ends",
                                   "label *init, jump from line 3, line 1 *init",
                                   "page begins, line 3 *init",
                                   "page ends after 2 samplings: A",
                                   "switch 5 on, line 6 *init",
                                   "page begins, line 8 *init",
                                   "page ends after 2 samplings: load",
                                   "switch 5 off, line 8 *init",  // as it was saved
                                   "notice of 2000 ms begins, line 8 *init",
                                   "notice ends",
                                   "label *init, jump from line 8, line 1 *init",
                                   "page begins, line 3 *init",
                                   "page ends after 2 samplings: A",
                                   "switch 5 on, line 6 *init",
                                   "page begins, line 8 *init",
                                   "page ends after 2 samplings: A",
                                   "end begins, line 10 *init",
                                   "run ending, line 10 *init",
                               }));
  EXPECT_EQ(run.exit_status, 0);
}

// Contrasts two endings: an error screen is a wait the player answers, after which the run still
// tells its ending, while a failure is told as the last event, with no "run ending" after it.
TEST(RunObserver, TellsTheErrorScreenAndAFailureBeforeItsBox) {
  ScenarioRun error;
  error.WriteScript(ScriptLines({"*init", "/fill", "1", "/go", "nowhere"}));
  EventLog error_log(error.platform);
  // The search has read to the end of the script: no field stands for the run's line.
  EXPECT_EQ(Observe(error, error_log), (std::vector<std::string>{
                                           "run started",
                                           "label *init, the first jump, line 1 *init",
                                           "error screen begins, line 0 *init: *nowhereｶﾞ ｱﾘﾏｾﾝ",
                                           "error screen ends after 2 samplings: pad 32",
                                           "run ending, line 0 *init",
                                       }));

  ScenarioRun failure;
  failure.WriteScript(ScriptLines({"*init", "/delay"}));
  EventLog failure_log(failure.platform);
  EXPECT_EQ(Observe(failure, failure_log), (std::vector<std::string>{
                                               "run started",
                                               "label *init, the first jump, line 1 *init",
                                               "run failed, line 2 *init, boxes shown 0",
                                           }));
  EXPECT_EQ(failure.exit_status, 1);
  // One box exists after the run, yet the event counted 0: together they prove the observer hears
  // of the failure first.
  EXPECT_EQ(failure.platform.MessageBoxes().size(), 1u);
}

}  // namespace
}  // namespace kiv::testing
