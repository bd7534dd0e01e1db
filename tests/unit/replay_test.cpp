// The replay: paths played on the headless handheld with the monitor's interpreter, a stop at
// every wait for the player, and the real kiv_replay program's files and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "author/replay_command.h"
#include "author/replay_explore.h"
#include "author/replay_path.h"
#include "platform/png/png_image.h"
#include "platform/png/window_picture.h"
#include "program_run.h"
#include "scenario/module1.h"
#include "scenario/monitor.h"
#include "scenario/pad_presses.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;
using author::PathEnd;
using author::Press;
using author::StopKind;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

platform::RasterImage AsRgbForTest(const platform::RasterImage& image) {
  if (image.channels == 3) return image;
  platform::RasterImage rgb{image.width, image.height, 3, {}};
  for (const std::uint8_t grey : image.bytes) rgb.bytes.insert(rgb.bytes.end(), 3, grey);
  return rgb;
}

author::ReplayRun Replay(std::vector<std::string_view> arguments) {
  return author::RunReplayCommand(arguments);
}

author::PathRun Play(const TempFolder& folder, std::vector<Press> presses = {}) {
  return author::PlayPath(folder.path(), {presses, {}, 100});
}

std::vector<StopKind> Kinds(const author::PathRun& path) {
  std::vector<StopKind> kinds;
  for (const auto& stop : path.stops) kinds.push_back(stop.kind);
  return kinds;
}

// The demo as make_demo writes it, in a folder of its own.
struct Demo {
  TempFolder folder;
  fs::path demo = folder.path() / "demo";
  Demo() { EXPECT_EQ(RunIn(folder.path(), ShellQuoted(KIV_MAKE_DEMO_PATH) + " demo").status, 0); }
};

// The files of a replay's folder, by name.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Exploring plays each state once: seven ways through the demo's menus, eighteen states of
// them and four ends, where playing every path to its end took 73 screens. Each screen is
// named by its label, which wait of the label it is and the rows that reach it.
TEST(Replay, TheDemoExploredIsEighteenStatesAndItsFirstIsTheFixture) {
  Demo demo;
  const std::string folder = demo.demo.string();
  const author::ReplayRun run = Replay({folder, "--explore"});
  EXPECT_EQ(run.exit_status, 0) << run.report;
  EXPECT_NE(run.report.find("wrote " + folder + "/replay/init_w1.png ... " + folder +
                            "/replay/quit_w1_c3.png, " + folder + "/replay/index.html, " + folder +
                            "/replay/sheet.png (7 paths, 22 screens, 18 states)\n"),
            std::string::npos)
      << run.report;
  EXPECT_EQ(run.report.find("never reached"), std::string::npos) << run.report;
  EXPECT_EQ(
      FilesIn(demo.demo / "replay"),
      (std::vector<std::string>{
          "crossroads_w1_c2.png", "ending_w1_c1.2.png", "ending_w2_c1.2.png", "ending_w3_c1.2.png",
          "forest_w1_c1.png",     "forest_w1_c2.1.png", "forest_w2_c1.png",   "forest_w2_c2.1.png",
          "hasKey_w1_c1.png",     "index.html",         "init_w1.png",        "init_w2.png",
          "init_w3.png",          "lake_w1_c1.2.png",   "lake_w1_c2.png",     "lake_w2_c1.2.png",
          "lake_w2_c2.png",       "menu_w1.png",        "menu_w1_c1.png",     "menu_w1_c2.png",
          "quit_w1_c1.3.png",     "quit_w1_c2.3.png",   "quit_w1_c3.png",     "sheet.png"}));

  const auto fixture = platform::DecodePngAsRgb(ReadBytes(KIV_REPLAY_FIXTURES "/demo-0001.png"));
  const auto first = platform::DecodePngAsRgb(ReadBytes(demo.demo / "replay/init_w1.png"));
  ASSERT_TRUE(fixture && first);
  EXPECT_TRUE(*first == *fixture) << "the demo's first page is not the one in tests/replay";
  // The forest a second time is the forest of the first, with its switch on already: the
  // menu after it leads back to the forest's first page.
  const std::string index = ReadBytes(demo.demo / "replay/index.html");
  EXPECT_NE(index.find("<br>switches on: 1<br>from <a href=\"#menu_w1\">menu_w1</a>: row 1 "
                       "“森へ行く”, keys A<br>from <a href=\"#menu_w1_c1\">menu_w1_c1</a>: row 1 "
                       "“森へ行く”, keys A<br>to <a href=\"#forest_w2_c1\">forest_w2_c1</a>: keys "
                       "A</figcaption>"),
            std::string::npos)
      << index;

  // Played without exploring: forest twice, then the menu comes back as it was. The first
  // row at every menu names the screens after the second forest by two rows.
  const author::ReplayRun once = Replay({folder});
  EXPECT_EQ(once.exit_status, 0) << once.report;
  EXPECT_NE(once.report.find("(1 path, 12 screens)\n"), std::string::npos) << once.report;
  EXPECT_NE(once.report.find("labels never reached: *lake *ending *quit\n"), std::string::npos)
      << once.report;
  EXPECT_EQ(
      FilesIn(demo.demo / "replay"),
      (std::vector<std::string>{"forest_w1_c1.1.png", "forest_w1_c1.png", "forest_w2_c1.1.png",
                                "forest_w2_c1.png", "hasKey_w1_c1.1.png", "hasKey_w1_c1.png",
                                "index.html", "init_w1.png", "init_w2.png", "init_w3.png",
                                "menu_w1.png", "menu_w1_c1.1.png", "menu_w1_c1.png", "sheet.png"}))
      << "the last replay's files stay";
}

// A label counts as reached when the run passed it, also where no wait or pump came between
// entering it and leaving it again: "*init" and "*hop" are left within the field that jumps.
TEST(Replay, LabelsLeftWithinOneFieldCountAsReached) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/go", "hop", "*unused", "/exit", "*hop", "/go",
                                           "end", "*end", "/fill", "2", "/exit"}));
  const author::ReplayRun run = Replay({folder.path().string()});
  EXPECT_EQ(run.exit_status, 0) << run.report;
  EXPECT_NE(run.report.find("labels never reached: *unused\n"), std::string::npos) << run.report;
}

// The replay is told of each wait, so a page wait and a menu on one script line, or two menus
// on one line, are each what they are: every choice of every menu is tried.
TEST(Replay, ExploringTriesEveryChoiceOfMenusThatShareALineWithAWait) {
  struct Case {
    std::string what;
    std::vector<std::string> script;
    std::string played;
  };
  const std::vector<Case> cases = {
      {"a page and a menu",
       {"*init", "/msg,Hello\\n,//,/sel,Go,a,Stay,b,//,x", "*a", "/msg,A\\n,//,/exit", "*b",
        "/msg,B\\n,//,/exit"},
       "(2 paths, 6 screens, 4 states)"},
      // Go leads to a second menu, of three choices, on the line of the first.
      {"two menus",
       {"*init", "/sel,Go,a,Stay,b,//,x,*a,/sel,North,c,South,d,East,e", "*b", "/exit", "*c",
        "/exit", "*d", "/exit", "*e", "/exit"},
       "(4 paths, 6 screens, 2 states)"},
  };
  for (const Case& each : cases) {
    TempFolder folder;
    folder.Write("kiv_sce.txt", ScriptLines(each.script));
    const author::ReplayRun run = Replay({folder.path().string(), "--explore"});
    EXPECT_EQ(run.exit_status, 0) << each.what << ": " << run.report;
    EXPECT_EQ(run.report.find("never reached"), std::string::npos)
        << each.what << ": " << run.report;
    EXPECT_NE(run.report.find(each.played), std::string::npos) << each.what << ": " << run.report;
  }
}

// A path that comes back where it was, every switch as it was, without waiting for the player,
// ends there and then, with the loop's lines; a path that goes round but waits, or that
// changes a switch and so leaves the round, is no such loop.
TEST(Replay, ALoopWithoutAWaitEndsThePathAtOnceWithItsLines) {
  struct Case {
    std::string what;
    std::vector<std::string> script;
    PathEnd end;
    std::string report;  // the path's line of the report, after "path 1: "
  };
  const std::vector<Case> cases = {
      {"two commands",
       {"*init", "/fill", "1", "/go", "init"},
       PathEnd::Looped,
       "stopped at FILE:1 (*init): it loops without waiting for the player, over lines 1-5"},
      {"three jumps",
       {"*init", "/go", "b", "*x", "/fill", "1", "*a", "/go", "init", "*b", "/fill", "2", "/go",
        "a"},
       PathEnd::Looped,
       "stopped at FILE:1 (*init): it loops without waiting for the player, over lines 1-3 and "
       "7-14"},
      // Round and round through *on and *off, switch 1 on and off: a round is two of them.
      {"a switch turned on and off",
       {"*init", "/if,1,off,on", "/exit", "*on", "/on,1", "/go,init", "*off", "/off,1", "/go,init"},
       PathEnd::Looped,
       "stopped at FILE:7 (*off): it loops without waiting for the player, over lines 1-2 and "
       "4-9"},
      {"a switch that leads out",
       {"*init", "/if,1,done,//", "/on,1", "/go,init", "*done", "/fill,3", "/exit"},
       PathEnd::Ended,
       ""},
      {"a page each round", {"*init", "/msg,again\\n,//", "/go,init"}, PathEnd::StateLimit, ""},
  };
  for (const Case& each : cases) {
    TempFolder folder;
    folder.Write("kiv_sce.txt", ScriptLines(each.script));
    const author::PathRun path = Play(folder);
    EXPECT_EQ(path.end, each.end) << each.what;
    if (each.report.empty()) continue;
    const author::ReplayRun run = Replay({folder.path().string()});
    EXPECT_EQ(run.exit_status, 1) << each.what;
    std::string expected = "path 1: " + each.report + "\n";
    expected.replace(expected.find("FILE"), 4, folder.path().string() + "/kiv_sce.txt");
    EXPECT_EQ(run.report.rfind(expected, 0), 0u) << each.what << ": " << run.report;
  }
}

// A hub the player keeps coming back to, four rooms that turn switches on and five endings
// gated by them (bench/replay_stories.py hub 4): every state once reaches every label within
// the default limit, where playing every path could not.
TEST(Replay, AHubStoryReachesEveryLabelAndEndingWithinTheDefaultLimit) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ReadBytes(KIV_REPLAY_FIXTURES "/hub-story.txt"));
  const author::ReplayRun run = Replay({folder.path().string(), "--explore"});
  EXPECT_EQ(run.exit_status, 0) << run.report;
  EXPECT_EQ(run.report.find("never reached"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("(65 paths, 97 screens, 81 states)"), std::string::npos) << run.report;
  const std::string index = folder.Read("replay/index.html");
  for (int ending = 0; ending <= 4; ++ending) {
    EXPECT_NE(index.find("ended at kiv_sce.txt:" + std::to_string(49 + 3 * ending) + " (*ending" +
                         std::to_string(ending) + ")"),
              std::string::npos)
        << ending;
  }
}

TEST(Replay, LimitsSayThatTheyCutTheReplayShort) {
  Demo demo;
  const std::string folder = demo.demo.string();
  // The second path ends the twelfth screen; three rows of the menus it met are left.
  author::ReplayRun run = Replay({folder, "--explore", "--max-states", "12"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.report.find("the limit of 12 states (--max-states) cut the replay short: at least "
                            "3 more choices not played\n"),
            std::string::npos)
      << run.report;
  EXPECT_NE(run.report.find("(2 paths, 12 screens, 12 states)"), std::string::npos) << run.report;
  EXPECT_NE(ReadBytes(demo.demo / "replay/index.html")
                .find("<p class=\"bad\">the limit of 12 states (--max-states) cut the replay"),
            std::string::npos);
  // Without exploring, the one path is cut at that many screens.
  run = Replay({folder, "--max-states", "5"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.report.find("the limit of 5 states (--max-states) cut the replay short\n"),
            std::string::npos)
      << run.report;
  EXPECT_NE(run.report.find("(1 path, 5 screens)"), std::string::npos) << run.report;
}

TEST(Replay, GivenKeysComeFirstThenAAndTheMarkedChoice) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "page\\n", "//", "/sel", "first", "one",
                                           "second", "two", "//", "x", "*one", "/exit", "*two",
                                           "/msg", "two\\n", "//", "/exit"}));
  const author::PathRun path = Play(folder, {Press::A, Press::Down});
  EXPECT_EQ(path.end, PathEnd::Ended);
  ASSERT_EQ(Kinds(path),
            (std::vector{StopKind::Page, StopKind::Menu, StopKind::Page, StopKind::End}));
  EXPECT_EQ(path.stops[1].line, 11);  // the menu's last field
  EXPECT_EQ(path.stops[2].label, "*two");
  EXPECT_EQ(path.stops[2].line, 16);
  EXPECT_EQ(path.stops[1].presses, (std::vector{Press::A}));
  // The keys ran out at the menu, with its cursor on the second row: A chose that row.
  EXPECT_EQ(path.stops[2].presses, (std::vector{Press::Down, Press::A}));
  EXPECT_EQ(path.stops[3].label, "*two");
  EXPECT_EQ(path.labels_reached, (std::set<std::string>{"*init", "*two"}));
}

TEST(Replay, AScriptErrorShowsTheErrorScreenAndEndsThePath) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/fill", "1", "/go", "nowhere"}));
  const author::PathRun path = Play(folder);
  EXPECT_EQ(path.end, PathEnd::ScriptError);
  ASSERT_EQ(Kinds(path), (std::vector{StopKind::ErrorScreen}));
  EXPECT_EQ(path.error_detail, Sjis("*nowhereｶﾞ ｱﾘﾏｾﾝ"));
  EXPECT_EQ(path.stops[0].picture.bytes.at(0), 0xAA) << "the light grey of /fill 1, above the box";

  const author::ReplayRun run = Replay({folder.path().string()});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.report.rfind("path 1: script error at " + folder.path().string() +
                                 "/kiv_sce.txt (*init): *nowhereｶﾞ ｱﾘﾏｾﾝ\n",
                             0),
            0u)
      << run.report;
}

TEST(Replay, AnUncaughtFailureIsReportedWithItsLineAsTheMonitorsBoxSaysIt) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "one\\n", "//", "/delay"}));
  const author::PathRun path = Play(folder);
  EXPECT_EQ(path.end, PathEnd::Failure);
  ASSERT_EQ(Kinds(path), (std::vector{StopKind::Page, StopKind::Failure}));
  EXPECT_EQ(path.stops[1].line, 5);
  EXPECT_NE(OnOneLine(path.failure).find("kiv_sce.txt, line 5 (label *init)"), std::string::npos)
      << path.failure;
}

TEST(Replay, ASaveAtAPageShowsItsNoticeAsAStop) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "one\\n", "//", "/exit"}));
  const author::PathRun path = Play(folder, {Press::Save});
  EXPECT_EQ(path.end, PathEnd::Ended);
  // The save jumps back to *init, so the page comes again.
  EXPECT_EQ(Kinds(path),
            (std::vector{StopKind::Page, StopKind::Notice, StopKind::Page, StopKind::End}));
  EXPECT_TRUE(fs::exists(folder.path() / "kivdata.dat"));
}

// Screens are matched by what they are, not by when they were played: a page inserted before
// the first menu is one added screen, though the menu after it is now the fourth wait of its
// label; a changed page is one changed; a branch taken out is its screens removed (and its
// menu, which has a row fewer, changed). Each is listed, then the summary, and marked in the
// index.
TEST(Replay, CompareListsTheScreensAddedRemovedAndChanged) {
  const std::vector<std::string> before = {
      "*init",  "/msg,one\\n,//", "/msg,two\\n,//", "/sel,Left,left,Right,right,//,x",
      "*left",  "/msg,L1\\n,//",  "/msg,L2\\n,//",  "/exit",
      "*right", "/msg,R1\\n,//",  "/exit"};
  struct Case {
    std::string what;
    std::vector<std::string> script;
    std::string listed;  // DIR for the new replay's folder, OLD for the previous one's
    int exit_status;
    std::string marked;  // in the index
  };
  std::vector<Case> cases = {
      {"the same script", before, "0 added, 0 removed, 0 changed\n", 0, "no screen"},
      {"a page inserted before the first menu", before,
       "added: DIR/init_w3.png\n1 added, 0 removed, 0 changed\n", 1,
       "<figure id=\"init_w3\" class=\"added\">"},
      {"a changed page", before,
       "changed: DIR/left_w1_c1.png: 52 pixels differ\n0 added, 0 removed, 1 changed\n", 1,
       "<figure id=\"left_w1_c1\" class=\"changed\">"},
      {"a branch taken out",
       {"*init", "/msg,one\\n,//", "/msg,two\\n,//", "/sel,Left,left,//,x", "*left",
        "/msg,L1\\n,//", "/msg,L2\\n,//", "/exit"},
       "removed: OLD/right_w1_c2.png\nremoved: OLD/right_w2_c2.png\nchanged: DIR/init_w3.png: "
       "195 pixels differ\n0 added, 2 removed, 1 changed\n",
       1,
       "<h2>Removed since the previous replay</h2>\n<ul>\n<li>right_w1_c2.png</li>\n"},
  };
  cases[1].script.insert(cases[1].script.begin() + 3, "/msg,new\\n,//");
  cases[2].script[5] = "/msg,L3\\n,//";
  for (const Case& each : cases) {
    TempFolder folder;
    folder.Write("kiv_sce.txt", ScriptLines(before));
    const std::string old_dir = (folder.path() / "old").string();
    ASSERT_EQ(Replay({folder.path().string(), "--explore", "--out", old_dir}).exit_status, 0);
    folder.Write("kiv_sce.txt", ScriptLines(each.script));
    const author::ReplayRun run =
        Replay({folder.path().string(), "--explore", "--compare", old_dir});
    EXPECT_EQ(run.exit_status, each.exit_status) << each.what;
    std::string listed = each.listed;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"DIR", "/replay"},
                                   std::pair<std::string, std::string>{"OLD", "/old"}}) {
      for (std::size_t at = 0; (at = listed.find(from, at)) != std::string::npos;) {
        listed.replace(at, from.size(), folder.path().string() + to);
      }
    }
    EXPECT_EQ(run.report.substr(0, listed.size()), listed) << each.what << ":\n" << run.report;
    const std::string index = folder.Read("replay/index.html");
    if (each.exit_status == 0) {
      EXPECT_EQ(index.find("class=\"added\">"), std::string::npos) << each.what;
      EXPECT_EQ(index.find("class=\"changed\">"), std::string::npos) << each.what;
    } else {
      EXPECT_NE(index.find(each.marked), std::string::npos) << each.what << ":\n" << index;
    }
  }
}

// The previous replay may be the output folder itself, read before it is made again; a folder
// that is not there, or cannot be read, is an error, not every screen added.
TEST(Replay, CompareWithItsOwnFolderOrWithNoFolder) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg", "one\\n", "\\c", "two\\n", "//", "/bgm",
                                           "theme", "/fill", "3", "/exit"}));
  ASSERT_EQ(Replay({folder.path().string()}).exit_status, 0);
  const author::ReplayRun again =
      Replay({folder.path().string(), "--compare", (folder.path() / "replay").string()});
  EXPECT_EQ(again.exit_status, 0) << again.report;
  EXPECT_EQ(again.report.rfind("0 added, 0 removed, 0 changed\n", 0), 0u) << again.report;
  EXPECT_NE(folder.Read("replay/index.html").find("music: play theme.mid"), std::string::npos);

  const std::string missing = (folder.path() / "missing").string();
  const author::ReplayRun none = Replay({folder.path().string(), "--compare", missing});
  EXPECT_EQ(none.exit_status, 2);
  EXPECT_EQ(none.report, "kiv_replay: there is no folder " + missing + " to compare with\n");
}

// The index lists the music the scenario asked for, whatever its name, even one the system's
// device refuses to open (a double quote on Windows).
TEST(Replay, TheIndexNamesTheMusicAskedForEvenWithQuotesInItsName) {
  TempFolder folder;
  folder.Write("kiv_sce.txt",
               ScriptLines({"*init", "/bgm", "say \"hi\"", "/msg", "one\\n", "//", "/exit"}));
  ASSERT_EQ(Replay({folder.path().string()}).exit_status, 0);
  const std::string index = folder.Read("replay/index.html");
  EXPECT_NE(index.find("<br>music: play say &quot;hi&quot;.mid<br>from the start: no key<br>"),
            std::string::npos)
      << index;
}

// The contact sheet goes on in sheet-2.png, ... past 64 lines of 8 pictures, so the pictures
// held at once stay few; a later replay with fewer screens leaves no sheet of the earlier one.
TEST(Replay, TheContactSheetGoesOnInFurtherSheetsPastSixtyFourLines) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/msg,again\\n,//", "/go,init"}));
  author::ReplayRun run = Replay({folder.path().string(), "--max-states", "600"});
  EXPECT_EQ(run.exit_status, 1);
  const std::string out = folder.path().string() + "/replay/";
  EXPECT_NE(run.report.find(out + "sheet.png ... " + out + "sheet-2.png (1 path, 600 screens)"),
            std::string::npos)
      << run.report;
  const auto first = platform::DecodePngAsRgb(folder.Read("replay/sheet.png"));
  const auto second = platform::DecodePngAsRgb(folder.Read("replay/sheet-2.png"));
  ASSERT_TRUE(first && second);
  // Lines of 88-pixel halves 4 apart, a 16-pixel margin above and below: 64 lines, then the
  // 11 of the last 88 screens.
  EXPECT_EQ(first->height, 16 + 64 * 92 - 4 + 16);
  EXPECT_EQ(second->height, 16 + 11 * 92 - 4 + 16);
  EXPECT_FALSE(fs::exists(folder.path() / "replay/sheet-3.png"));

  run = Replay({folder.path().string(), "--max-states", "10"});
  EXPECT_NE(run.report.find(out + "sheet.png (1 path, 10 screens)"), std::string::npos)
      << run.report;
  EXPECT_FALSE(fs::exists(folder.path() / "replay/sheet-2.png"));
}

// The contact sheet of some 200,000 screens is larger than the PNG encoder can count: its
// write fails saying so, rather than with no reason. The limit is the encoder's: rows of
// width x channels bytes, each after a filter byte, at most 2^31 - 1 bytes in all.
TEST(Replay, APictureTooLargeToEncodeSaysSo) {
  using platform::PngRefusal;
  using platform::RasterImage;
  EXPECT_EQ(PngRefusal(RasterImage{1084, 2'300'028, 1, {}}),
            "the picture, 1084 x 2300028 pixels, is too large to be encoded as PNG");
  EXPECT_EQ(PngRefusal(RasterImage{65535, 32768, 1, {}}),
            "the picture, 65535 x 32768 pixels, is too large to be encoded as PNG");
  EXPECT_EQ(PngRefusal(RasterImage{65535, 32767, 1, {}}),
            "the picture's bytes do not make a picture of 65535 x 32767 pixels");
  EXPECT_EQ(platform::EncodePng(RasterImage{1084, 2'300'028, 3, {}}), "");
  const RasterImage small{2, 1, 3, {1, 2, 3, 4, 5, 6}};
  EXPECT_EQ(PngRefusal(small), std::nullopt);
  EXPECT_EQ(platform::DecodePngAsRgb(platform::EncodePng(small)), small);
}

// A picture of the handheld's four greys is written with two bits a pixel, the PNG header
// saying so, one of up to sixteen greys with four through a palette; more greys, or colour,
// keep eight bits a channel. Each reads back as it was.
TEST(Replay, PicturesOfTheFourGreysTakeTwoBitsAPixel) {
  using platform::RasterImage;
  struct Case {
    RasterImage picture;
    std::string depth_and_type;  // the header's bit depth and colour type
  };
  const std::vector<Case> cases = {
      {{5, 2, 1, {0, 85, 170, 255, 0, 255, 170, 85, 0, 255}}, std::string("\x02\x00", 2)},
      // A contact sheet's greys: sixteen of them through a palette of four bits, one more
      // with eight bits of grey.
      {{16, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
       std::string("\x04\x03", 2)},
      {{17, 1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
       std::string("\x08\x00", 2)},
      {{1, 1, 3, {0, 85, 170}}, std::string("\x08\x02", 2)},
  };
  for (const Case& each : cases) {
    const std::string png = platform::EncodePng(each.picture);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(0, 16), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    EXPECT_EQ(png.substr(24, 2), each.depth_and_type) << each.picture.width;
    EXPECT_EQ(platform::DecodePngAsRgb(png), AsRgbForTest(each.picture));
  }
}

TEST(ReplayProgram, WritesItsFilesAndExitsByHowThePathsEnded) {
  Demo demo;
  // Under the sanitizers the program, like this test program, needs full allocation stacks for
  // tests/lsan.supp to forgive fontconfig's start-up allocations (unit/sanitizer_options.cpp).
  const std::string replay =
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
      "fast_unwind_on_malloc=0:malloc_context_size=64\" "
      "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" " +
      ShellQuoted(KIV_REPLAY_PATH);
  ProgramRun run = RunIn(demo.demo, replay + " --explore --zoom 2");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "wrote replay/init_w1.png ... replay/quit_w1_c3.png, replay/index.html, "
            "replay/sheet.png (7 paths, 22 screens, 18 states)\n");
  const auto first = platform::DecodePngAsRgb(ReadBytes(demo.demo / "replay/init_w1.png"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 512);
  EXPECT_EQ(first->height, 352);
  EXPECT_TRUE(platform::DecodePngAsRgb(ReadBytes(demo.demo / "replay/sheet.png")));
  const std::string index = ReadBytes(demo.demo / "replay/index.html");
  EXPECT_NE(index.find("<img src=\"lake_w1_c1.2.png\" alt=\"*lake\">"), std::string::npos);

  run = RunIn(demo.demo, replay + " --zoom 0");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output.rfind("kiv_replay: --zoom needs a whole number from 1 to 8\n", 0), 0u);
  run = RunIn(demo.folder.path(), replay);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output.rfind("kiv_sce.txt: error: the script cannot be read", 0), 0u) << run.output;
}

// The kind of the last wait a run began.
struct LastWait final : scenario::RunObserver {
  void WaitBegan(const scenario::Module1&, const scenario::WaitBegin& wait) override {
    kind = wait.kind;
  }
  scenario::WaitKind kind = scenario::WaitKind::Delay;
};

// The endings the index lists: each with the shortest keys from the start, which kiv_replay
// --keys (and kiv_moni --keys, by the same parser) takes to that very screen. A scenario with
// an ending of each kind, and the hub story with its five endings gated by switches.
TEST(Replay, EachEndingsKeysInTheIndexLeadBackToIt) {
  struct Case {
    std::string what;
    std::string script;
    std::string endings;  // the index's list, literally
  };
  const std::vector<Case> cases = {
      {"an ending of each kind",
       ScriptLines({"*init", "/msg,start\\n,//", "/sel,Exit,a,Error,b,Failure,c,//,x", "*a",
                    "/exit", "*b", "/go,nowhere", "*c", "/msg,c\\n,//", "/delay"}),
       "<li><a href=\"#a_w1_c1\">a_w1_c1</a>: ended at kiv_sce.txt:5 (*a)<br>the shortest way "
       "there: <code>--keys \"A A\"</code></li>\n"
       "<li class=\"bad\"><a href=\"#b_w1_c2\">b_w1_c2</a>: script error at kiv_sce.txt (*b): "
       "*nowhereｶﾞ ｱﾘﾏｾﾝ<br>the shortest way there: <code>--keys \"A Down A\"</code></li>\n"
       "<li class=\"bad\"><a href=\"#c_w2_c3\">c_w2_c3</a>: uncaught failure at kiv_sce.txt:10 "
       "(*c): "},
      // The same /exit reached with other switches on is one ending, its other screens beside it.
      {"the hub story", ReadBytes(KIV_REPLAY_FIXTURES "/hub-story.txt"),
       "<li><a href=\"#ending0_w2_c3.3\">ending0_w2_c3.3</a>: ended at kiv_sce.txt:49 (*ending0)"
       "<br>the shortest way there: <code>--keys \"A Down Down A Down Down A A\"</code><br>also "
       "as <a href=\"#ending0_w2_c2.3.3\">ending0_w2_c2.3.3</a> "},
  };
  for (const Case& each : cases) {
    TempFolder folder;
    folder.Write("kiv_sce.txt", each.script);
    const author::ReplayRun explored = Replay({folder.path().string(), "--explore"});
    const std::string index = folder.Read("replay/index.html");
    const std::size_t from = index.find("<ul class=\"endings\">\n");
    ASSERT_NE(from, std::string::npos) << each.what << ": " << index;
    const std::string endings = index.substr(from + 21, index.find("</ul>", from) - from - 21);
    EXPECT_EQ(endings.substr(0, each.endings.size()), each.endings) << each.what;

    std::size_t count = 0;
    for (std::size_t at = 0; (at = endings.find("<li", at)) != std::string::npos; ++at) {
      const std::string ending = endings.substr(at, endings.find("</li>", at) - at);
      const std::size_t stem_at = ending.find("<a href=\"#") + 10;
      const std::string stem = ending.substr(stem_at, ending.find('"', stem_at) - stem_at);
      const std::size_t keys_at = ending.find("<code>--keys \"") + 14;
      const std::string keys = ending.substr(keys_at, ending.find("\"</code>", keys_at) - keys_at);
      ++count;
      const std::string out = (folder.path() / ("keys-" + std::to_string(count))).string();
      const author::ReplayRun played =
          Replay({folder.path().string(), "--keys", keys, "--out", out});
      // The keys' own path ends at that screen: the last one it wrote, named and drawn alike.
      EXPECT_NE(played.report.find(" ... " + out + "/" + stem + ".png, "), std::string::npos)
          << each.what << ", " << keys << ": " << played.report;
      EXPECT_EQ(folder.Read("keys-" + std::to_string(count) + "/" + stem + ".png"),
                folder.Read("replay/" + stem + ".png"))
          << each.what << ", " << stem;

      // The monitor given the same keys (unseen, as --keys plays them) comes to that screen.
      ScenarioRun monitor;
      monitor.WriteScript(each.script);
      scenario::MonitorSession session;
      std::string error;
      session.presses = scenario::ParsePresses(keys, error).value();
      LastWait last;
      monitor.platform.RequestCloseAt(60 * 1000);
      scenario::RunMonitor(monitor.platform, monitor.folder.path(), &last, {}, nullptr, session);
      EXPECT_EQ(AsRgbForTest(platform::WindowPicture(monitor.platform.Shown())),
                platform::DecodePngAsRgb(folder.Read("replay/" + stem + ".png")))
          << each.what << ", the monitor after " << keys;
      // The monitor never stands past the script's end: at an /exit it stands at the wait
      // before, whose screen the end shows. At the error screen it waits there; an uncaught
      // failure it has shown in its box.
      if (ending.find("uncaught failure") != std::string::npos) {
        EXPECT_EQ(monitor.platform.MessageBoxes().size(), 1u) << each.what << ", " << keys;
      } else if (ending.find("script error") != std::string::npos) {
        EXPECT_EQ(last.kind, scenario::WaitKind::ErrorScreen) << each.what << ", " << keys;
      }
    }
    EXPECT_EQ(count, each.what == "the hub story" ? 5u : 3u) << each.what << ": " << endings;
  }
}

}  // namespace
}  // namespace kiv::testing
