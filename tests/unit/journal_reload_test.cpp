// The author's loop on the headless backend: F5 plays the edited script back with the journal
// of the player's answers to the wait where the author stood, or stops where the edit left the
// journal's path and says so in one line; Shift+F5 starts clean; F8 tells the journal as
// --keys; a run can start at a label with switches on, or after presses played unseen.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "scenario/monitor.h"
#include "scenario/pad_presses.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

using platform::AuthorKey;
using platform::Key;
using platform::ObservedCall;

constexpr platform::Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                          kBlack = 0x000000;

// A page, a menu of three rows, and behind its third row a picture, music and two pages.
const std::vector<std::string> kStory = {
    "*init", "/msg",     "hello\\n", "//",   "/sel",     "left", "a",     "middle",
    "b",     "right",    "c",        "*a",   "/fill",    "1",    "/exit", "*b",
    "/fill", "2",        "/exit",    "*c",   "/pic",     "face", "/bgm",  "song",
    "/msg",  "c one\\n", "//",       "/msg", "c two\\n", "//",   "/exit",
};

// The author's way through it: A at the first page, Down Down A at the menu (its third row),
// A at "c one"; the author then stands at "c two". Played as --keys plays them, each at the
// very samplings its wait takes, so the run before the reload is the same on every machine.
using scenario::Press;
const std::vector<Press> kWay = {Press::A, Press::Down, Press::Down, Press::A, Press::A};

std::vector<std::string> Edited(std::vector<std::string> lines, std::size_t at, std::size_t remove,
                                std::vector<std::string> insert = {}) {
  lines.erase(lines.begin() + std::ptrdiff_t(at), lines.begin() + std::ptrdiff_t(at + remove));
  lines.insert(lines.begin() + std::ptrdiff_t(at), insert.begin(), insert.end());
  return lines;
}

// A run of the monitor with the author's lines kept.
struct LoopRun : ScenarioRun {
  std::vector<std::string> notes;
  scenario::MonitorSession session;

  LoopRun() {
    folder.Write("face.bmp", tools::EncodeBmp(128, 88, std::vector<std::uint32_t>(128 * 88, 0)));
    folder.Write("song.mid", "MThd");
    session.note = [this](std::string_view line) { notes.emplace_back(line); };
  }
  void Play(std::size_t presses) {
    session.presses.assign(kWay.begin(), kWay.begin() + std::ptrdiff_t(presses));
  }
  int RunSession() {
    return exit_status =
               scenario::RunMonitor(platform, folder.path(), nullptr, {}, nullptr, session);
  }
};

// The edited script played from a fresh start, as far as `presses` of the author's.
std::vector<platform::Pixel> FreshlyPlayed(const std::vector<std::string>& script,
                                           std::size_t presses) {
  LoopRun fresh;
  fresh.WriteScript(ScriptLines(script));
  fresh.Play(presses);
  fresh.platform.RequestCloseAt(2500);
  EXPECT_EQ(fresh.RunSession(), 0);
  return fresh.platform.Shown();
}

TEST(ReloadKey, ComesBackToWhereTheAuthorStoodOrSaysWhereTheEditStopsIt) {
  struct Case {
    std::string edit;
    std::vector<std::string> script;
    std::size_t fresh_presses;  // the author's presses that reach the same screen afresh
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"nothing", kStory, 5, {}},
      {"a page's text changed", Edited(kStory, 28, 1, {"c two, edited\\n"}), 5, {}},
      {"a page added before",
       Edited(kStory, 1, 0, {"/msg", "title\\n", "//"}),
       1,
       {"kiv_sce.txt:6: reload stopped at the page: a menu was here, the journal chose row 3 "
        "of 3"}},
      {"a menu row removed",
       Edited(kStory, 9, 2, {"//", "a"}),
       1,
       {"kiv_sce.txt:11: reload stopped at the menu: it has 2 rows now, the journal chose row 3"}},
      {"a label renamed",
       Edited(kStory, 19, 1, {"*see"}),
       4,
       {"kiv_sce.txt:11: reload stopped at the error screen: *c" + sjis::ToUtf8(Sjis("ｶﾞ ｱﾘﾏｾﾝ"))}},
      // The search for the label reads on past labels that begin as it does: the line is the
      // jump's still, as the error screen's own line says.
      {"a label renamed, one below beginning as it did",
       Edited(Edited(kStory, 19, 1, {"*see"}), kStory.size(), 0, {"*c_x", "/exit"}),
       4,
       {"kiv_sce.txt:11: reload stopped at the error screen: *c" + sjis::ToUtf8(Sjis("ｶﾞ ｱﾘﾏｾﾝ"))}},
      {"the page stood at removed",
       Edited(kStory, 27, 3),
       4,
       {"kiv_sce.txt:26: reload stopped at the page: the script ends after it now"}},
  };
  const std::vector<std::string> keys_left = {"--keys \"A Down Down A A\"",
                                              "--keys \"A Down Down A A\"",
                                              "--keys \"A\"",
                                              "--keys \"A\"",
                                              "--keys \"A Down Down A\"",
                                              "--keys \"A Down Down A\"",
                                              "--keys \"A Down Down A\""};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& each = cases[i];
    LoopRun run;
    run.WriteScript(ScriptLines(kStory));
    run.Play(kWay.size());
    bool edited = false;
    int presents_before = 0;
    run.platform.SetCallObserver([&](ObservedCall call) {
      const std::uint64_t now = run.platform.Clock().Elapsed();
      if (call != ObservedCall::PumpEvents || edited || now < 500) return;
      run.WriteScript(ScriptLines(each.script));
      presents_before = run.platform.PresentCount();
      edited = true;
    });
    run.platform.PressAuthorKey(1000, AuthorKey::F5);
    run.platform.PressAuthorKey(2000, AuthorKey::F8);
    run.platform.RequestCloseAt(2500);
    EXPECT_EQ(run.RunSession(), 0) << each.edit;
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << each.edit;

    std::vector<std::string> expected_notes = each.notes;
    expected_notes.push_back(keys_left[i]);
    EXPECT_EQ(run.notes, expected_notes) << each.edit;
    const std::vector<platform::Pixel> fresh = FreshlyPlayed(each.script, each.fresh_presses);
    EXPECT_TRUE(run.platform.Shown() == fresh)
        << each.edit << ": reloaded " << DumpScreen(run.platform.Shown(), "reloaded") << ", fresh "
        << DumpScreen(fresh, "fresh");
    // Nothing of the run played back was shown: the window got the wait stood at, and what
    // the pages drew live from there.
    EXPECT_LE(run.platform.PresentCount() - presents_before, 4) << each.edit;
  }
}

TEST(ReloadKey, BringsBackThePictureAndTheMusicOfTheWaitStoodAtPlayingFromItsStart) {
  LoopRun run;
  run.WriteScript(ScriptLines(kStory));
  run.Play(kWay.size());
  std::vector<std::string> music_before;
  run.platform.SetCallObserver([&](ObservedCall call) {
    if (call == ObservedCall::PumpEvents && music_before.empty() &&
        run.platform.Clock().Elapsed() >= 900) {
      music_before = run.platform.HeadlessMusic().Commands();
    }
  });
  run.platform.PressAuthorKey(1000, AuthorKey::F5);
  run.platform.RequestCloseAt(2500);
  EXPECT_EQ(run.RunSession(), 0);
  const std::vector<std::string>& all = run.platform.HeadlessMusic().Commands();
  ASSERT_GE(all.size(), music_before.size());
  // The music's timer asks for its mode now and then; the calls that change it are these.
  std::vector<std::string> since;
  for (auto each = all.begin() + std::ptrdiff_t(music_before.size()); each != all.end(); ++each) {
    if (each->rfind("status ", 0) != 0) since.push_back(*each);
  }
  // The reload stops the music as a close does; the run played back opens and plays it once,
  // live; the close at the end stops it.
  const std::string open =
      "open \"" + (run.folder.path() / "song.mid").string() + "\" type sequencer alias midifile";
  EXPECT_EQ(since,
            (std::vector<std::string>{"stop midifile ", "close midifile", open,
                                      "play midifile from 0", "stop midifile ", "close midifile"}));
  EXPECT_EQ(run.Logical(64, 20), kBlack);  // the picture
}

TEST(ReloadKey, TakesItsJournalOnFromWhereItStoodWithEachAnswerOnce) {
  LoopRun run;
  run.WriteScript(ScriptLines(kStory));
  run.Play(2);  // A, Down: the menu's cursor on its second row
  run.platform.PressAuthorKey(1000, AuthorKey::F5);
  // Back at the menu as it opened, the author goes on live to its third row: "c one". Each
  // direction is held across exactly one of the menu's samplings of it (one every 72 ms on
  // the headless clock), so it moves the cursor once.
  run.platform.HoldKeys(2000, 2073, {Key::Down});
  run.platform.HoldKeys(2500, 2573, {Key::Down});
  run.platform.HoldKeys(3000, 3040, {Key::Z});
  run.platform.PressAuthorKey(3500, AuthorKey::F5);
  run.platform.PressAuthorKey(4000, AuthorKey::F8);
  run.platform.RequestCloseAt(4500);
  EXPECT_EQ(run.RunSession(), 0);
  EXPECT_EQ(run.notes, (std::vector<std::string>{"--keys \"A Down Down A\""}));
  EXPECT_EQ(run.Logical(64, 20), kBlack);                  // the picture of *c, at "c one"
  EXPECT_EQ(run.platform.HeadlessMusic().PlayCount(), 2);  // once live, once after the reload
}

TEST(RestartKey, StartsAtInitWithEveryNoteAndSwitchOfTheRunBeforeForgotten) {
  LoopRun run;
  run.WriteScript(
      ScriptLines({"*init", "/if", "7", "lit", "dark", "*lit", "/fill", "3", "/msg", "lit\\n", "//",
                   "/exit", "*dark", "/fill", "1", "/msg", "dark\\n", "//", "/exit"}));
  run.session.start.switches_on = {7};
  run.platform.PressAuthorKey(2000, AuthorKey::ShiftF5);
  run.platform.PressAuthorKey(3000, AuthorKey::F8);
  run.platform.RequestCloseAt(3500);
  EXPECT_EQ(run.RunSession(), 0);
  EXPECT_EQ(run.Logical(64, 20), kLightGrey);  // *dark: switch 7 is off again
  EXPECT_EQ(run.notes, (std::vector<std::string>{"--keys \"\""}));
}

TEST(MonitorStart, AtALabelWithSwitchesOnOrAfterPressesPlayedUnseen) {
  const std::vector<std::string> script = {
      "*init", "/msg",  "first\\n", "//",    "/go",    "second", "*second", "/if", "3",
      "on",    "off",   "*on",      "/fill", "3",      "/msg",   "on\\n",   "//",  "/exit",
      "*off",  "/fill", "1",        "/msg",  "off\\n", "//",     "/exit"};
  struct Case {
    std::string label;
    std::vector<int> switches;
    std::string keys;
    platform::Pixel top;
    std::string journal;
  };
  const std::vector<Case> cases = {
      {"*init", {}, "", kWhite, "--keys \"\""},
      {"*second", {}, "", kLightGrey, "--at second --keys \"\""},
      {"*second", {3}, "", kBlack, "--switches 3 --at second --keys \"\""},
      {"*init", {3}, "A", kBlack, "--switches 3 --keys \"A\""},
      {"*init", {}, "a", kLightGrey, "--keys \"A\""},
  };
  for (const Case& each : cases) {
    LoopRun run;
    run.WriteScript(ScriptLines(script));
    run.session.start.label = each.label;
    run.session.start.switches_on = each.switches;
    std::string error;
    run.session.presses = *scenario::ParsePresses(each.keys, error);
    run.platform.PressAuthorKey(1000, AuthorKey::F8);
    run.platform.RequestCloseAt(1500);
    EXPECT_EQ(run.RunSession(), 0) << each.label << " " << each.keys;
    EXPECT_EQ(run.Logical(64, 20), each.top) << each.label << " " << each.keys;
    EXPECT_EQ(run.notes, (std::vector<std::string>{each.journal})) << each.label;
  }
}

// A label that is not there: the error screen, as "/go" would show it, naming the label.
TEST(MonitorStart, AtALabelThatIsNotThereShowsTheErrorScreen) {
  struct ErrorScreens final : scenario::RunObserver {
    std::vector<std::string> details;
    void WaitBegan(const scenario::Module1& run, const scenario::WaitBegin& wait) override {
      if (wait.kind == scenario::WaitKind::ErrorScreen) details.push_back(run.ErrorDetail());
    }
  } seen;
  LoopRun run;
  run.WriteScript(ScriptLines({"*init", "/fill", "2", "/msg", "page\\n", "//", "/exit"}));
  run.session.start.label = "*" + Sjis("無い場面");
  run.platform.RequestCloseAt(1000);
  EXPECT_EQ(scenario::RunMonitor(run.platform, run.folder.path(), &seen, {}, nullptr, run.session),
            0);
  EXPECT_EQ(seen.details, (std::vector<std::string>{Sjis("*無い場面ｶﾞ ｱﾘﾏｾﾝ")}));
  EXPECT_EQ(run.Logical(64, 20), kWhite);  // *init's fill never came
}

TEST(MonitorStart, PressesPastTheScriptsEndStopAtItsLastPage) {
  LoopRun run;
  run.WriteScript(ScriptLines({"*init", "/fill", "2", "/msg", "only page\\n", "//", "/exit"}));
  std::string error;
  run.session.presses = *scenario::ParsePresses("A A A", error);
  run.platform.RequestCloseAt(1500);
  EXPECT_EQ(run.RunSession(), 0);
  EXPECT_EQ(run.notes, (std::vector<std::string>{"kiv_sce.txt:5: --keys stopped at the page: "
                                                 "the script ends after it now, 2 presses were "
                                                 "left"}));
  EXPECT_EQ(run.Logical(64, 20), kDarkGrey);
  EXPECT_FALSE(run.platform.TimedOut());
}

// Where a run played back cannot go on unseen, it goes live there: a close still ends it, a
// failure shows its box, a loop without a wait is seen after a few seconds.
TEST(MonitorStart, PressesPlayedUnseenGiveWayToACloseAFailureAndALoopWithoutAWait) {
  struct Case {
    std::string what;
    std::vector<std::string> script;
    std::uint64_t close_at;
    int exit_status;
    std::size_t boxes;
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"a close",
       {"*init", "/msg", "one\\n", "//", "/msg", "two\\n", "//", "/delay", "600000"},
       0,
       0,
       0,
       {}},
      {"a failure",
       {"*init", "/msg", "one\\n", "//", "/fill", "99999"},
       1000,
       1,
       1,
       {"kiv_sce.txt:6: --keys stopped: the run failed, as its box says"}},
      // Stopped at whichever field of the loop it stands: "*loop", "/go" or "loop".
      {"a loop without a wait",
       {"*init", "/msg", "one\\n", "//", "*loop", "/go", "loop"},
       1000,
       0,
       0,
       {"kiv_sce.txt:5-7: --keys stopped: the script has run for 4 seconds without waiting for "
        "the player"}},
  };
  for (const Case& each : cases) {
    LoopRun run;
    run.WriteScript(ScriptLines(each.script));
    run.session.presses = {Press::A, Press::A};
    run.platform.RequestCloseAt(each.close_at);
    run.platform.SetPumpLimit(2'000'000);
    EXPECT_EQ(run.RunSession(), each.exit_status) << each.what;
    EXPECT_EQ(run.platform.MessageBoxes().size(), each.boxes) << each.what;
    std::vector<std::string> notes = run.notes;
    if (notes.size() == 1 && each.notes[0].starts_with("kiv_sce.txt:5-7:")) {
      for (const char* line : {"kiv_sce.txt:5:", "kiv_sce.txt:6:", "kiv_sce.txt:7:"}) {
        if (notes[0].starts_with(line)) notes[0].replace(0, 14, "kiv_sce.txt:5-7:");
      }
    }
    EXPECT_EQ(notes, each.notes) << each.what;
    // Closed while it played unseen: not a frame shown.
    if (each.close_at == 0) {
      EXPECT_EQ(run.platform.PresentCount(), 0) << each.what;
    }
  }
}

}  // namespace
}  // namespace kiv::testing
