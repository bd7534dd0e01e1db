/*
 * Builds small scenario folders, runs the checker over them and compares what it reports,
 * character for character in most tests, so a change of wording, order or count in a finding shows
 * up here. A test writes the script and any pictures or music into a TempFolder first, since the
 * checker works on a folder and not on strings. Report then turns the folder into text through
 * CheckScenario and FormatReport. The map test takes the walk out of the same CheckResult and
 * prints it as a graph, and the last test goes through RunCheckCommand to get the exit status too.
 */
#include "author/scenario_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "author/check_command.h"
#include "author/scenario_map.h"
#include "handheld/bmp_loader.h"
#include "platform/midi_file.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"
#include "tools/midi_writer.h"

namespace kiv::testing {
namespace {

// Gives the bytes of a BMP in which every pixel has the same value, because the tests depend on
// the size and not on the image. At 128 x 88 the checker has nothing to say about the picture,
// while 64 x 44 draws the size warning.
std::string Picture(int width, int height) {
  // Both factors are widened before they are multiplied, so the count is worked out in size_t and
  // not in int. For 128 x 88 that makes 11264 pixels. A negative width or height would wrap to a
  // huge count, so callers pass sizes of zero or more.
  const std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0xFFFFFF);
  return tools::EncodeBmp(width, height, pixels);
}

// Gives the bytes of a MIDI file with a single note. That is enough for the checker to count it as
// music that plays: the case that stores it as song.mid and asks for "Song" expects the
// letter-case warning and no error about playing.
std::string Music() {
  tools::MidiSong song;
  song.notes = {{0, 480, 0, 60, 100}};
  return tools::WriteMidi(song);
}

// A file to put beside the script before the check runs. The name includes the extension, which
// the script leaves out: a script that says "fine" is served by an entry named fine.bmp.
struct File {
  // Handed to the folder as it stands, so it may hold Shift-JIS bytes instead of UTF-8. A case
  // that does this must also set needs_byte_names, or it would run on systems that cannot keep
  // such a name.
  std::string name;
  std::string bytes;
};

// One script with the files around it and the complete report expected for it. The name is printed
// when the comparison fails, which is how a failing case is found in the long table. The flag
// comes last and has a default, so a case that doesn't need it just leaves it out.
struct CheckCase {
  std::string name;
  // Cases about the encoding give the bytes directly instead of going through ScriptLines, to
  // control each one. In "ok", 0x82, blank, 0x80 the report counts columns in bytes from 1, so
  // 0x82 stands at column 3 and 0x80 is the "1 more". The UTF-16 script is built with an explicit
  // length of 28, 2 bytes of mark and 13 characters of 2 bytes, because a plain literal would end
  // at its first zero byte.
  std::string script;  // Shift-JIS bytes
  std::vector<File> files;
  // Findings stand in the order of their lines, and a closing line with the counts follows even
  // when there are none. The counts choose singular or plural by themselves, as in "1 error, 0
  // warnings", so adding a finding to a case means changing that last line too.
  std::string report;  // UTF-8, as kiv_check prints it
  // A file is named in raw Shift-JIS bytes, which only a system that keeps names as bytes holds.
  bool needs_byte_names = false;
};

// Runs the check and gives the text that the tests compare. Nothing is cached, so files written to
// the folder before the call are seen and later ones are not.
std::string Report(const TempFolder& folder) {
  const author::CheckResult result = author::CheckScenario(folder.path(), platform::MidiFileTicks);
  // The bare script name goes in front of each finding. With the folder's path there instead, the
  // expected texts could not be fixed strings, since they would have to contain the place of the
  // temporary folder.
  return author::FormatReport(result, "kiv_sce.txt");
}

// The numbers in the table sit on the edges of the checker's rules. 127.5 is reported as switch
// 128, so a number is rounded before its range is checked, and 40000 fails earlier because it does
// not fit in 16 bits. Of 5000 digits, 4096 are quoted and 904 counted. A menu row takes the 22
// letters A to V and loses W, and it takes 11 full-width characters and loses the twelfth. The
// last message row ends sooner, after the 20 letters A to T, so "UV" and the codes behind it are
// lost.
TEST(ScenarioChecker, ReportsEachBrokenScriptExactly) {
  // The size that the checker expects of a picture. Cases that are about names or places use it,
  // so that no size warning mixes into their reports.
  const std::string screen = Picture(128, 88);
  const std::vector<CheckCase> cases = {
      {"a jump to a missing label",
       ScriptLines({"*init", "/go", "forset"}),
       {},
       "kiv_sce.txt:3: error: label \"*forset\" is missing (the jump of /go)\n"
       "1 error, 0 warnings\n"},
      {"a label argument written with its star",
       ScriptLines({"*init", "/go", "*end", "*end"}),
       {},
       "kiv_sce.txt:3: error: label \"**end\" is missing (the jump of /go); the label is "
       "written without its \"*\"\n"
       "kiv_sce.txt:4: warning: label \"*end\" also stands on line 3 as a field of /go; jumps "
       "always reach line 3\n"
       "1 error, 1 warning\n"},
      {"no entry label",
       ScriptLines({"*start", "/exit"}),
       {},
       "kiv_sce.txt:1: error: label \"*init\" is missing: the monitor starts there\n"
       "1 error, 0 warnings\n"},
      {"an empty script",
       "",
       {},
       "kiv_sce.txt:1: error: label \"*init\" is missing: the monitor starts there\n"
       "1 error, 0 warnings\n"},
      {"nothing after the entry label",
       ScriptLines({"/exit", "*init"}),
       {},
       "kiv_sce.txt:2: error: nothing follows \"*init\": the monitor fails on its first read\n"
       "1 error, 0 warnings\n"},
      {"the entry label as an argument: the monitor starts after it",
       ScriptLines({"/go", "*init", "/on", "200"}),
       {},
       "kiv_sce.txt:4: error: switch number 200 is out of range 0-127 (/on)\n"
       "1 error, 0 warnings\n"},
      {"a label defined twice",
       ScriptLines({"*init", "/go", "menu", "*menu", "/exit", "*menu", "/exit"}),
       {},
       "kiv_sce.txt:6: warning: label \"*menu\" is also defined on line 4; jumps always reach "
       "line 4\n"
       "0 errors, 1 warning\n"},
      {"a label's text first standing in a message, where jumps land and loop",
       ScriptLines({"*init", "/msg", "*menu", "//", "/go", "menu", "*menu", "/exit"}),
       {},
       "kiv_sce.txt:6: warning: the jumps back to label \"*menu\" never wait for the player: "
       "the monitor would spin there for ever\n"
       "kiv_sce.txt:7: warning: label \"*menu\" also stands on line 3 as a field of /msg; jumps "
       "always reach line 3\n"
       "0 errors, 2 warnings\n"},
      {"switch numbers out of range and too wide",
       ScriptLines({"*init", "/on", "128", "/off", "-1", "/on", "40000", "/on", "127.5"}),
       {},
       "kiv_sce.txt:3: error: switch number 128 is out of range 0-127 (/on)\n"
       "kiv_sce.txt:5: error: switch number -1 is out of range 0-127 (/off)\n"
       "kiv_sce.txt:7: error: the number \"40000\" does not fit in 16 bits (/on): the monitor "
       "stops with a failure\n"
       "kiv_sce.txt:9: error: switch number 128 is out of range 0-127 (/on)\n"
       "4 errors, 0 warnings\n"},
      {"fill colours and numbers that are no numbers",
       ScriptLines({"*init", "/fill", "4", "/fill", "black", "/fill", "2.5", "/delay", "2147483648",
                    "/delay", "-5"}),
       {},
       "kiv_sce.txt:3: warning: colour 4 is outside 0-3 and is taken as 0, white (/fill)\n"
       "kiv_sce.txt:5: warning: \"black\" is no number and counts as 0 (/fill)\n"
       "kiv_sce.txt:9: error: the number \"2147483648\" does not fit in 32 bits (/delay): the "
       "monitor stops with a failure\n"
       "1 error, 2 warnings\n"},
      {"a number of 5000 digits is quoted by its start",
       ScriptLines({"*init", "/delay", std::string(5000, '9')}),
       {},
       "kiv_sce.txt:3: error: the number \"" + std::string(4096, '9') +
           "\"... (and 904 more bytes) does not fit in 32 bits (/delay): the monitor stops with "
           "a failure\n"
           "1 error, 0 warnings\n"},
      {"arguments past the end of the script",
       ScriptLines({"*init", "/on", "5", "/if", "5"}),
       {},
       "kiv_sce.txt:4: error: the script ends where /if still needs its branch labels\n"
       "1 error, 0 warnings\n"},
      {"a message without its closing field",
       ScriptLines({"*init", "/msg", "hello", "/exit"}),
       {},
       "kiv_sce.txt:2: error: /msg has no closing \"//\": the script ends inside the message\n"
       "1 error, 0 warnings\n"},
      {"a short menu without the field after its closing one",
       ScriptLines({"*init", "/sel", "go", "end", "//"}),
       {},
       "kiv_sce.txt:2: error: /sel has no closing \"//\" and field after it: the script ends "
       "inside the menu\n"
       "1 error, 0 warnings\n"},
      {"menus: only the labels the cursor can reach are jumps",
       ScriptLines({"*init", "/sel", "one", "a", "//", "unread", "/sel",  "//", "b",  "/sel", "x",
                    "a",     "y",    "a",   "z", "c",  "//",     "never", "*a", "*b", "/exit"}),
       {},
       "kiv_sce.txt:16: error: label \"*c\" is missing (a choice of /sel)\n"
       "1 error, 0 warnings\n"},
      {"branches: both labels are checked, \"//\" does not jump",
       ScriptLines({"*init", "/on", "1", "/if", "1", "yes", "no", "/iff", "1", "//", "//", "*yes",
                    "/exit"}),
       {},
       "kiv_sce.txt:7: error: label \"*no\" is missing (the off branch of /if)\n"
       "1 error, 0 warnings\n"},
      {"a switch tested but never set",
       ScriptLines({"*init", "/off", "3", "/if", "3", "//", "//"}),
       {},
       "kiv_sce.txt:5: warning: switch 3 is tested but never set by /on: /if always takes the "
       "off branch\n"
       "0 errors, 1 warning\n"},
      {"pictures and music that are missing, in another case or outside the folder",
       ScriptLines({"*init", "/pic", "pics\\title", "/pic", "Scene", "/pic", "..\\other", "/bgm",
                    "theme", "/bgm", "Song"}),
       {{"scene.bmp", screen}, {"song.mid", Music()}},
       "kiv_sce.txt:3: error: picture \"pics\\title\" is not found (looked for pics/title.bmp)\n"
       "kiv_sce.txt:5: warning: picture \"Scene\" is found only as scene.bmp, in another letter "
       "case\n"
       "kiv_sce.txt:7: warning: picture \"..\\other\" lies outside the scenario folder: the "
       "monitor opens it, the handheld cannot reach it\n"
       "kiv_sce.txt:7: error: picture \"..\\other\" is not found (looked for ../other.bmp)\n"
       "kiv_sce.txt:9: error: music \"theme\" is not found (looked for theme.mid)\n"
       "kiv_sce.txt:11: warning: music \"Song\" is found only as song.mid, in another letter "
       "case\n"
       "3 errors, 3 warnings\n"},
      // As archives from Japanese Windows unpack them.
      {"a picture whose name is kept in its Shift-JIS bytes",
       ScriptLines({"*init", "/pic", "絵"}),
       {{Sjis("絵.bmp"), screen}},
       "0 errors, 0 warnings\n",
       true},
      {"pictures not of the screen's size and music that does not play",
       ScriptLines({"*init", "/pic", "small", "/pic", "fine", "/bgm", "broken"}),
       {{"small.bmp", Picture(64, 44)}, {"fine.bmp", screen}, {"broken.mid", "MThd\0\0"}},
       "kiv_sce.txt:3: warning: picture \"small\" is 64 x 44, not the screen's 128 x 88\n"
       "kiv_sce.txt:7: error: music \"broken\" does not play: broken.mid is no whole MIDI file "
       "of format 0, 1 or 2\n"
       "1 error, 1 warning\n"},
      {"message text below the last row and past the last row's end",
       ScriptLines({"*init", "/msg", "一行目", "二行目", "三行目", "のこりの文字", "\\c上へ", "//",
                    "/msg", "a", "b", "ABCDEFGHIJKLMNOPQRSTUV\\n\\c", "//"}),
       {},
       "kiv_sce.txt:6: warning: message text past the last row is not shown: \"のこりの文字\"\n"
       "kiv_sce.txt:12: warning: message text past the end of the last row is not shown: "
       "\"UV\\n\\c\" (its \"\\n\" is lost: no page wait) (its \"\\c\" is lost: no clearing)\n"
       "0 errors, 2 warnings\n"},
      {"menu choices too long for their row",
       ScriptLines({"*init", "/sel", "ABCDEFGHIJKLMNOPQRSTUV", "a", "ABCDEFGHIJKLMNOPQRSTUVW", "a",
                    "あいうえおかきくけこさし", "a", "*a", "/exit"}),
       {},
       "kiv_sce.txt:5: warning: menu choice \"ABCDEFGHIJKLMNOPQRSTUVW\" is too long for its row: "
       "\"W\" does not fit (a row holds 22 half-width or 11 full-width characters)\n"
       "kiv_sce.txt:7: warning: menu choice \"あいうえおかきくけこさし\" is too long for its row: "
       "\"し\" does not fit (a row holds 22 half-width or 11 full-width characters)\n"
       "0 errors, 2 warnings\n"},
      {"bytes that are no Shift-JIS",
       "*init\r\n/msg\r\nok\x82 \x80\r\n\x85\x40\r\n//\r\n",
       {},
       "kiv_sce.txt:3: error: byte 0x82 at column 3 is not a Shift-JIS character (and 1 more on "
       "this line)\n"
       "kiv_sce.txt:4: error: bytes 0x85 0x40 at column 1 are not a Shift-JIS character\n"
       "2 errors, 0 warnings\n"},
      {"loops of jumps that never wait",
       ScriptLines({"*init", "*a",     "/go", "a",   "*b", "/on", "1",    "/if", "1",  "b",   "//",
                    "*c",    "/delay", "10",  "/go", "c",  "*d",  "/msg", "\\n", "//", "/go", "d"}),
       {},
       "kiv_sce.txt:4: warning: the jumps back to label \"*a\" never wait for the player: the "
       "monitor would spin there for ever\n"
       "kiv_sce.txt:10: warning: the jumps back to label \"*b\" never wait for the player: the "
       "monitor would spin there for ever\n"
       "0 errors, 2 warnings\n"},
      {"a message that runs into a command word: one error at its /msg, its page up to there "
       "laid out",
       ScriptLines({"*init", "/msg", "一行目", "二行目", "三行目", "のこり", "/go", "end", "//",
                    "*end", "/exit"}),
       {},
       "kiv_sce.txt:2: error: /msg has no closing \"//\" before \"/go\" on line 7: the monitor "
       "shows that and what follows as text, up to the \"//\" on line 9\n"
       "kiv_sce.txt:6: warning: message text past the last row is not shown: \"のこり\"\n"
       "1 error, 1 warning\n"},
      {"message text with a /word that is no command word, or one in other letter case",
       ScriptLines({"*init", "/msg", "/open", "/Go", "\"/msg \"", "//", "/exit"}),
       {},
       "0 errors, 0 warnings\n"},
      {"a two-row menu that runs into a command word: no finding for the labels it then reads",
       ScriptLines({"*init", "/sel", "a", "x", "b", "y", "/on", "5", "*x", "*y", "/exit"}),
       {},
       "kiv_sce.txt:2: error: /sel has no closing \"//\" before \"/on\" on line 7: the menu reads "
       "it as the text of choice 3\n"
       "1 error, 0 warnings\n"},
      {"a fourth choice after three pairs is never offered; a closing \"//\", a label or a "
       "command after them is no choice",
       ScriptLines({"*init", "/sel", "a", "x", "b", "x", "c", "x",  "d",    "y", "//",
                    "*x",    "/sel", "a", "y", "b", "y", "c", "y",  "//",   "y", "*y",
                    "/sel",  "a",    "z", "b", "z", "c", "z", "*z", "/exit"}),
       {},
       "kiv_sce.txt:2: warning: /sel offers three choices at most: \"d\" on line 9 is never "
       "offered\n"
       "0 errors, 1 warning\n"},
      {"a command word read as a choice's label",
       ScriptLines({"*init", "/sel", "a", "/exit", "//", "x"}),
       {},
       "kiv_sce.txt:2: error: /sel has no closing \"//\" before \"/exit\" on line 4: the menu "
       "reads it as the label of choice 1\n"
       "1 error, 0 warnings\n"},
      {"labels written with full-width characters or a blank, where a jump looks for the plain "
       "form",
       ScriptLines({"*init", "/on", "1", "/if", "1", "end", "end2", "＊end", "/exit", "\"*end2 \"",
                    "/exit", "*ｍｅｍｏ", "/exit"}),
       {},
       "kiv_sce.txt:6: error: label \"*end\" is missing (the on branch of /if); did you mean "
       "\"＊end\" (line 8)?\n"
       "kiv_sce.txt:7: error: label \"*end2\" is missing (the off branch of /if); did you mean "
       "\"*end2 \" (line 10)?\n"
       "kiv_sce.txt:8: error: \"＊end\" is not the label \"*end\" that the on branch of /if on "
       "line 6 looks for: it is written with full-width \"＊\"\n"
       "kiv_sce.txt:10: error: \"*end2 \" is not the label \"*end2\" that the off branch of /if "
       "on line 7 looks for: it ends in a blank\n"
       "4 errors, 0 warnings\n"},
      {"the entry label written with a full-width star",
       ScriptLines({"＊init", "/exit"}),
       {},
       "kiv_sce.txt:1: error: label \"*init\" is missing: the monitor starts there; did you "
       "mean \"＊init\" (line 1)?\n"
       "kiv_sce.txt:1: error: \"＊init\" is not the label \"*init\" that the monitor's start "
       "looks for: it is written with full-width \"＊\"\n"
       "2 errors, 0 warnings\n"},
      {"two labels equally close: no suggestion, and no look-alike named",
       ScriptLines({"＊init", "/exit", "*Init"}),
       {},
       "kiv_sce.txt:1: error: label \"*init\" is missing: the monitor starts there\n"
       "1 error, 0 warnings\n"},
      {"full-width labels that no jump looks for by their plain form",
       ScriptLines({"*init", "/go", "ｍｅｍｏ", "＊メモ", "＊notes", "*ｍｅｍｏ", "/exit"}),
       {},
       "0 errors, 0 warnings\n"},
      {"a jump written in full-width characters, to a label in other letter case",
       ScriptLines({"*init", "/go", "ｆｏｒｅｓｔ", "/go", "Forest", "*forest", "/exit"}),
       {},
       "kiv_sce.txt:3: error: label \"*ｆｏｒｅｓｔ\" is missing (the jump of /go): it is "
       "written with full-width \"ｆｏｒｅｓｔ\"; did you mean \"*forest\" (line 6)?\n"
       "kiv_sce.txt:5: error: label \"*Forest\" is missing (the jump of /go); did you mean "
       "\"*forest\" (line 6)?\n"
       "2 errors, 0 warnings\n"},
      {"suggestions: only one label closest, and close enough for the name's length",
       ScriptLines({"*init", "/go", "forset", "/go", "ab3", "/go", "cellar", "/go", "x", "*forest",
                    "*ab1", "*ab2", "*cave", "*y", "/exit"}),
       {},
       "kiv_sce.txt:3: error: label \"*forset\" is missing (the jump of /go); did you mean "
       "\"*forest\" (line 10)?\n"
       "kiv_sce.txt:5: error: label \"*ab3\" is missing (the jump of /go)\n"
       "kiv_sce.txt:7: error: label \"*cellar\" is missing (the jump of /go)\n"
       "kiv_sce.txt:9: error: label \"*x\" is missing (the jump of /go)\n"
       "4 errors, 0 warnings\n"},
      {"commands written with full-width characters or blanks: the loop passes over them",
       ScriptLines({"*init", "／msg", "\"/exit \"", "　/fill", "0", "/msg", "／msg", "//"}),
       {},
       "kiv_sce.txt:2: error: \"／msg\" is not the command \"/msg\": it is written with "
       "full-width \"／\", and the monitor passes over it\n"
       "kiv_sce.txt:3: error: \"/exit \" is not the command \"/exit\": it ends in a blank, and "
       "the monitor passes over it\n"
       "kiv_sce.txt:4: error: \"　/fill\" is not the command \"/fill\": it starts with a blank, "
       "and the monitor passes over it\n"
       "3 errors, 0 warnings\n"},
      {"numbers written with full-width digits",
       ScriptLines({"*init", "/fill", "３", "/delay", "－１０", "/on", "いち"}),
       {},
       "kiv_sce.txt:3: warning: \"３\" is no number and counts as 0 (/fill): it is written with "
       "full-width \"３\" and most likely means \"3\"\n"
       "kiv_sce.txt:5: warning: \"－１０\" is no number and counts as 0 (/delay): it is written "
       "with full-width \"－１０\" and most likely means \"-10\"\n"
       "kiv_sce.txt:7: warning: \"いち\" is no number and counts as 0 (/on)\n"
       "0 errors, 3 warnings\n"},
      {"a script saved as UTF-8: one error first, then the script as Shift-JIS would hold it",
       std::string("*init\r\n/msg\r\n\xE3\x81\x82\xF0\x9F\x98\x80\xF0\x9F\x98\x80\r\n//\r\n/go\r\n"
                   "forset\r\n"),
       {},
       "kiv_sce.txt:1: error: the script looks like UTF-8, not Shift-JIS, so the monitor would "
       "show its text garbled: save it as Shift-JIS (in the editor's \"save with encoding\"); the "
       "findings after this one are for the script saved so\n"
       "kiv_sce.txt:3: warning: \"\xF0\x9F\x98\x80\" has no Shift-JIS form: saved as Shift-JIS, "
       "it becomes \"?\" (and 1 more on this line)\n"
       "kiv_sce.txt:6: error: label \"*forset\" is missing (the jump of /go)\n"
       "2 errors, 1 warning\n"},
      {"a script saved as UTF-16, big-endian with its mark",
       std::string("\xFE\xFF\0*\0i\0n\0i\0t\0\r\0\n\0/\0g\0o\0\n\0x\0\n", 28),
       {},
       "kiv_sce.txt:1: error: the script looks like UTF-16 (big-endian), not Shift-JIS, so the "
       "monitor would find none of its commands and labels: save it as Shift-JIS (in the "
       "editor's \"save with encoding\"); the findings after this one are for the script saved "
       "so\n"
       "kiv_sce.txt:3: error: label \"*x\" is missing (the jump of /go)\n"
       "2 errors, 0 warnings\n"},
      {"Shift-JIS whose bytes are also UTF-8 (\"ﾃ｡\"), and pure ASCII: no word of the encoding",
       "*init\r\n/msg\r\n\xC3\xA1\r\n//\r\n/go\r\nx\r\n",
       {},
       "kiv_sce.txt:6: error: label \"*x\" is missing (the jump of /go)\n"
       "1 error, 0 warnings\n"},
      {"a scene that no jump reaches yet is checked too",
       ScriptLines({"*init", "/exit", "*later", "/go", "nowhere", "/exit", "/on", "300"}),
       {},
       "kiv_sce.txt:5: error: label \"*nowhere\" is missing (the jump of /go)\n"
       "kiv_sce.txt:8: error: switch number 300 is out of range 0-127 (/on)\n"
       "2 errors, 0 warnings\n"},
  };
  // A mismatch is recorded with EXPECT_EQ and the loop goes on, so one run shows all the cases
  // that differ.
  for (const CheckCase& c : cases) {
    // Paths are made of char on POSIX systems and of wchar_t on Windows, so this skips the case
    // with the Shift-JIS file name on Windows and runs it elsewhere. A skipped case compares
    // nothing and leaves no trace in the test output.
    if (c.needs_byte_names && !std::is_same_v<std::filesystem::path::value_type, char>) continue;
    // Declared inside the loop so that each case starts with a folder of its own. In a shared one,
    // scene.bmp or song.mid from an earlier case could answer a lookup that a later case expects
    // to fail.
    TempFolder folder;
    folder.Write("kiv_sce.txt", c.script);
    for (const File& file : c.files) folder.Write(file.name, file.bytes);
    EXPECT_EQ(Report(folder), c.report) << c.name;
  }
}

// A music name that the system's music device refuses never plays, even where a file of that
// name is there: the checker says so as it says a music is missing, on each system by its
// device's own rule.
TEST(ScenarioChecker, AMusicNameTheDeviceRefusesIsAnErrorAsAMissingMusicIs) {
  // The length 6 counts t, u, n, e, the NUL and x. Without it the string would be built only up to
  // the NUL and hold "tune", and the name would no longer contain the character this test is
  // about.
  const std::string nul_name("tune\0x", 6);
  TempFolder folder;
  // What the system would open in place of "tune\0x.mid", which it takes only up to the NUL.
  folder.Write("tune", Music());
  // Starts with the finding that all systems share, and each branch below then adds its own rest,
  // ending with the line of counts. The name is joined in as a std::string, so its NUL is kept in
  // the expected text.
  std::string expected =
      "kiv_sce.txt:3: error: music \"" + nul_name +
      "\" cannot be opened: its name holds a NUL character, which no file name can\n";
#if defined(_WIN32)
  // No file on Windows has a double quote in its name, and the sequencer's command would
  // take the rest of this one for its own options.
  expected +=
      "kiv_sce.txt:5: error: music \"a\" alias x wait\" cannot be opened: its name holds a "
      "double quote, which no file name on Windows can\n"
      "2 errors, 0 warnings\n";
#else
  // A legal file name on Linux, where the device plays it.
  folder.Write("a\" alias x wait.mid", Music());
  expected += "1 error, 0 warnings\n";
#endif
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/bgm", nul_name, "/bgm", "a\" alias x wait"}));
  EXPECT_EQ(Report(folder), expected);
}

// The map is made from what the checker's walk reached, not from every field of the script. Both
// branches of the /if jump away, so the /go after it is not reached and "*gone" appears neither as
// a node nor as an edge. "*lost" is reached by the off branch but defined nowhere, so it is drawn
// red and dashed. Running on from "*init" into "*menu" without a jump gives a dashed edge with no
// text.
TEST(ScenarioMap, LabelsAreNodesAndJumpsChoicesAndBranchesAreEdges) {
  TempFolder folder;
  // The first choice holds a double quote and a backslash, since both must be escaped inside a
  // quoted DOT string: a"b\c has to come out as a\"b\\c. The second choice jumps back to its own
  // menu, which gives an edge from "*menu" to itself, and its Japanese text must arrive in the map
  // as UTF-8.
  folder.Write("kiv_sce.txt",
               ScriptLines({"*init", "*menu", "/sel", "a\"b\\c", "end", "戻る", "menu", "//", "x",
                            "*end", "/on", "1", "/if", "1", "menu", "lost", "/go", "gone"}));
  // Calls the checker directly because Report gives only the text, while the map needs the walk
  // inside the result.
  const author::CheckResult result = author::CheckScenario(folder.path(), platform::MidiFileTicks);
  // Compared as one string, so the order matters as well: defined labels as they stand in the
  // script, then the missing one, then the edges by the names of their two ends. That puts the
  // "switch 1 off" edge to "*lost" before the "switch 1 on" edge to "*menu".
  EXPECT_EQ(author::ScenarioMapDot(result.walk),
            "digraph scenario {\n"
            "  node [shape=box];\n"
            "  \"*init\";\n"
            "  \"*menu\";\n"
            "  \"*end\";\n"
            "  \"*lost\" [color=red, fontcolor=red, style=dashed];\n"
            "  \"*end\" -> \"*lost\" [label=\"switch 1 off\"];\n"
            "  \"*end\" -> \"*menu\" [label=\"switch 1 on\"];\n"
            "  \"*init\" -> \"*menu\" [style=dashed];\n"
            "  \"*menu\" -> \"*end\" [label=\"a\\\"b\\\\c\"];\n"
            "  \"*menu\" -> \"*menu\" [label=\"戻る\"];\n"
            "}\n");
}

// Takes the reason from the handheld's own loader instead of writing it out here, so the loader's
// wording can change without touching this test. What is held fixed is that the checker passes
// that reason on unchanged behind its own words.
TEST(ScenarioChecker, APictureThatDoesNotLoadIsReportedInTheLoadersWords) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/pic", "cut"}));
  // Only the first 60 bytes of a full-size picture are kept, so the file exists and is found under
  // its name but ends long before its 11264 pixels are complete.
  folder.Write("cut.bmp", Picture(128, 88).substr(0, 60));
  std::string loader_says;
  try {
    // Loads the same file that the checker will meet. Only a PictureError is caught, so a failure
    // of another type leaves the test and fails it.
    handheld::LoadBmp(folder.path() / "cut.bmp", "cut.bmp");
  } catch (const handheld::PictureError& failure) {
    loader_says = failure.what();
  }
  // The text is still empty if the loader accepted the cut file. The test then stops here, since
  // the comparison below would have no reason to look for and its failure would point at the
  // checker.
  ASSERT_FALSE(loader_says.empty());
  EXPECT_EQ(Report(folder), "kiv_sce.txt:3: error: picture \"cut\" does not load: " + loader_says +
                                "\n1 error, 0 warnings\n");
}

// Goes through the command and not through Report, because the exit status exists only there. The
// folder named in the argument is never created, so reading the script must fail before there is
// anything to check.
TEST(ScenarioChecker, AScriptThatCannotBeReadEndsTheCheckWithStatusTwo) {
  TempFolder folder;
  // The generic form has forward slashes on every system, so adding "/kiv_sce.txt" below gives the
  // same text as the report on Windows too. The string also has to outlive the arguments, which
  // only view it.
  const std::string where = (folder.path() / "missing").generic_string();
  const std::vector<std::string_view> arguments = {where};
  const author::CheckRun run = author::RunCheckCommand(arguments, platform::MidiFileTicks);
  EXPECT_EQ(run.exit_status, 2);
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // report begins with the text. What follows the last colon is left open, and the whole report is
  // printed if the check fails.
  EXPECT_EQ(run.report.rfind(where + "/kiv_sce.txt: error: the script cannot be read: ", 0), 0u)
      << run.report;
}

}  // namespace
}  // namespace kiv::testing
