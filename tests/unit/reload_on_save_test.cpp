// The author's reloading on save (F6) on the headless backend: off at the start, the caption
// while it is on, a save reloaded once it has settled, kept across its own reloads and F5's.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scenario/run_observer.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::AuthorKey;
using platform::ObservedCall;

constexpr platform::Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                          kBlack = 0x000000;
constexpr const char* kCaption = "Orvane Duvix Monitor";
constexpr const char* kWatchingCaption = "Orvane Duvix Monitor (reloads on save)";

// A version of the script that fills the screen with grey `fill` and waits. Each version is
// of its own length, so a save of it changes the file's size and not only its time.
std::string Version(int fill) {
  return ScriptLines({"*init", "/fill", std::to_string(fill), "/delay", "600000",
                      "*" + std::string(std::size_t(fill) + 1, 'v')});
}

// What the author's editor does at a virtual time: writes the script, or removes it.
struct Edit {
  std::uint64_t at;
  std::optional<std::string> script;  // nothing: the file is removed
};

// Counts the runs of the scenario and notes when each one started.
struct RunStarts : scenario::RunObserver {
  const platform::HeadlessPlatform& platform;
  std::vector<std::uint64_t> at;
  explicit RunStarts(const platform::HeadlessPlatform& desktop) : platform(desktop) {}
  void RunStarted(const scenario::Module1&) override { at.push_back(platform.Clock().Elapsed()); }
};

// Plays `first`, doing the edits at the first pump due and pressing the keys, until a close
// at `close_at`.
struct WatchedRun {
  ScenarioRun run;
  RunStarts starts{run.platform};
  std::string caption_at_start;  // the window's caption half a second in
  int status = -1;

  WatchedRun(const std::string& first, std::vector<Edit> edits,
             const std::vector<std::pair<std::uint64_t, AuthorKey>>& keys, std::uint64_t close_at) {
    run.WriteScript(first);
    std::size_t next = 0;
    run.platform.SetCallObserver([this, edits = std::move(edits), next](ObservedCall) mutable {
      if (caption_at_start.empty() && run.platform.Clock().Elapsed() >= 500) {
        caption_at_start = run.platform.WindowTitle();
      }
      for (; next < edits.size() && run.platform.Clock().Elapsed() >= edits[next].at; ++next) {
        if (edits[next].script) {
          run.WriteScript(*edits[next].script);
        } else {
          std::filesystem::remove(run.folder.path() / "kiv_sce.txt");
        }
      }
    });
    for (const auto& [at, key] : keys) run.platform.PressAuthorKey(at, key);
    run.platform.RequestCloseAt(close_at);
    run.platform.SetDeadline(close_at + 10'000);
    status = scenario::RunMonitor(run.platform, run.folder.path(), &starts);
  }
};

struct WatchCase {
  const char* name;
  std::string first;
  std::vector<Edit> edits;
  std::vector<std::pair<std::uint64_t, AuthorKey>> keys;
  std::vector<std::uint64_t> reloads;  // when the runs after the first started
  platform::Pixel shown;               // the grey the window shows at the end
  bool watching_at_end;
};

void PrintTo(const WatchCase& watch, std::ostream* out) {
  *out << watch.name;
}

class ReloadOnSave : public ::testing::TestWithParam<WatchCase> {};

// F6 pressed at 1 s: the script is looked at every second from then on (2 s, 3 s, ...), and a
// new stamp is reloaded at the look after the one that first found it.
TEST_P(ReloadOnSave, ReloadsOnlyASettledSaveWhileOn) {
  const WatchCase& watch = GetParam();
  WatchedRun watched(watch.first, watch.edits, watch.keys, 10'000);
  EXPECT_EQ(watched.status, 0);
  EXPECT_FALSE(watched.run.platform.TimedOut());
  EXPECT_TRUE(watched.run.platform.MessageBoxes().empty());
  const std::vector<std::uint64_t>& at = watched.starts.at;
  ASSERT_EQ(at.size(), watch.reloads.size() + 1);
  for (std::size_t i = 0; i < watch.reloads.size(); ++i) {
    // A pump or two after the look is due.
    EXPECT_GE(at[i + 1], watch.reloads[i]) << "reload " << i;
    EXPECT_LE(at[i + 1], watch.reloads[i] + 3) << "reload " << i;
  }
  EXPECT_EQ(watched.caption_at_start, kCaption) << "on at the start";
  EXPECT_EQ(watched.run.Logical(64, 40), watch.shown);
  EXPECT_EQ(watched.run.platform.WindowTitle(),
            watch.watching_at_end ? kWatchingCaption : kCaption);
}

const std::pair<std::uint64_t, AuthorKey> kF6At1s = {1000, AuthorKey::F6};

INSTANTIATE_TEST_SUITE_P(
    Cases, ReloadOnSave,
    ::testing::Values(
        WatchCase{
            "OffASaveReloadsNothing", Version(1), {{2500, Version(2)}}, {}, {}, kLightGrey, false},
        // Found at 3 s, the same at 4 s: reloaded then.
        WatchCase{"OnASaveIsReloaded",
                  Version(1),
                  {{2500, Version(2)}},
                  {kF6At1s},
                  {4000},
                  kDarkGrey,
                  true},
        // The first half (a script that would fail, ending inside its command) is found at
        // 3 s; the whole at 4 s differs from it; the same at 5 s is reloaded, once.
        WatchCase{"ASaveInTwoStepsIsReloadedOnceWhole",
                  Version(1),
                  {{2500, ScriptLines({"*init", "/fill"})}, {3400, Version(2)}},
                  {kF6At1s},
                  {5000},
                  kDarkGrey,
                  true},
        // While there is no script, nothing is reloaded; once it is back, it is.
        WatchCase{"AScriptRemovedAndWrittenAgainIsReloadedOnceBack",
                  Version(1),
                  {{2500, std::nullopt}, {4500, Version(2)}},
                  {kF6At1s},
                  {6000},
                  kDarkGrey,
                  true},
        // F5 at 5 s starts the looks afresh: 6 s, 7 s (found), 8 s (reloaded).
        WatchCase{"StaysOnAcrossItsReloadsAndF5",
                  Version(1),
                  {{2500, Version(2)}, {6500, Version(3)}},
                  {kF6At1s, {5000, AuthorKey::F5}},
                  {4000, 5000, 8000},
                  kBlack,
                  true},
        WatchCase{"F6AgainTurnsItOff",
                  Version(1),
                  {{2500, Version(2)}},
                  {kF6At1s, {2000, AuthorKey::F6}},
                  {},
                  kLightGrey,
                  false},
        // A save made before F6 is the author's to reload: the watch compares with the
        // script as it stands when it is turned on.
        WatchCase{"ASaveBeforeF6IsLeftToTheAuthor",
                  Version(1),
                  {{500, Version(2)}},
                  {kF6At1s},
                  {},
                  kLightGrey,
                  true},
        // The author's usual case: the error screen waits, and the fix saved is played.
        WatchCase{"TheErrorScreenWaitsForTheFix",
                  ScriptLines({"*init", "/go", "nowhere"}),
                  {{2500, Version(3)}},
                  {kF6At1s},
                  {4000},
                  kBlack,
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A wait that sleeps as long as it may still looks at the script once a second, and no more:
// ten seconds of a delay take a pace or two a second.
TEST(ReloadOnSaveWait, LooksOnceASecondFromASleepingWait) {
  ScenarioRun run;
  run.WriteScript(Version(1));
  bool saved = false;
  run.platform.SetCallObserver([&](ObservedCall) {
    if (saved || run.platform.Clock().Elapsed() < 2500) return;
    run.WriteScript(Version(2));
    saved = true;
  });
  run.platform.PressAuthorKey(1000, AuthorKey::F6);
  run.platform.RequestCloseAt(12'000);
  run.platform.SetPaceToNextEvent();
  run.platform.RecordPaceLimits();
  RunStarts starts(run.platform);
  EXPECT_EQ(scenario::RunMonitor(run.platform, run.folder.path(), &starts), 0);
  ASSERT_EQ(starts.at.size(), 2u);
  // Saved at the wake after 2.5 s, found and confirmed at the two wakes after it.
  EXPECT_LE(starts.at[1], 5000u);
  EXPECT_EQ(run.Logical(64, 40), kDarkGrey);
  EXPECT_LT(run.platform.PaceCount(), 40u);
  for (const auto& limit : run.platform.PaceLimits()) {
    EXPECT_LE(limit.longest_ms, 1000u) << "at " << limit.at;
  }
}

}  // namespace
}  // namespace kiv::testing
