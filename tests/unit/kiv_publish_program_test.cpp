// kiv_publish as an author runs it from a shell: its arguments, its exit statuses and its
// one line on a failure. What the page holds is publish_test.cpp's; that it plays, tests/web's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program_version.h"
#include "program_run.h"
#include "temp_folder.h"

namespace kiv::testing {
namespace {

const std::string kPublish = ShellQuoted(KIV_PUBLISH_PATH);

TEST(KivPublishProgram, WrongArgumentsGiveTheUsageAndStatusTwo) {
  TempFolder folder;
  struct Case {
    const char* arguments;
    const char* says;
  };
  for (const Case& c :
       {Case{"--bogus", "unknown option \"--bogus\""}, Case{"a b", "one scenario folder at most"},
        Case{"--out", "--out takes one folder"},
        Case{"--out x --out y", "--out takes one folder"}}) {
    const ProgramRun run = RunIn(folder.path(), kPublish + " " + c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
    EXPECT_NE(run.output.find("usage: kiv_publish [FOLDER] [--out DIR]"), std::string::npos);
  }
}

// Answered as the other programs answer them, before any folder is looked at: the help starts
// with the usage line a manual-page tool reads; the version is the release's.
TEST(KivPublishProgram, HelpAndVersionArePrintedAndNothingIsPublished) {
  TempFolder folder;
  const ProgramRun help = RunIn(folder.path(), kPublish + " --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output,
            "Usage: kiv_publish [FOLDER] [--out DIR]\n"
            "Writes one page, index.html, that plays the scenario in FOLDER (the current folder "
            "when\nnone is given) in a browser, with its pictures, music and sounds inside it.\n"
            "  --out DIR  write the page to DIR instead of FOLDER/web\n"
            "  --help     show this help\n"
            "  --version  show the version\n");
  const ProgramRun version = RunIn(folder.path(), kPublish + " nowhere --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "kiv_publish " + std::string(ReleaseVersion()) + "\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "web"));
}

// The line of a page written, in the user's language, by a copy of the program beside a
// player of stand-ins without the music's files: the page's size as it lies on the disk, the
// files carried beside the script (one, then none) and the silence.
TEST(KivPublishProgram, ItsLineSaysWhatItWroteInTheUsersLanguage) {
  TempFolder program;
  std::filesystem::copy_file(KIV_PUBLISH_PATH, program.path() / "kiv_publish");
  std::filesystem::create_directory(program.path() / "player");
  program.Write("player/page.html",
                "<title><!--kiv:title--></title><body><!--kiv:payload--></body>");
  program.Write("player/host.js", "host();");
  for (const char* name : {"kiv_player.js", "kiv_player.wasm", "glyphs.bin", "code_page.bin"}) {
    program.Write(std::string("player/") + name, name);
  }
  const std::string publish = ShellQuoted((program.path() / "kiv_publish").string());
  const struct {
    const char* lang;
    bool with_picture;
    std::string before_size, after_size;
  } cases[] = {
      {"C.UTF-8", true, "kiv_publish: wrote ./web/index.html (",
       " bytes, 1 file beside the script; no soundfont in the player: the page is silent)\n"},
      {"C.UTF-8", false, "kiv_publish: wrote ./web/index.html (",
       " bytes, 0 files beside the script; no soundfont in the player: the page is silent)\n"},
      {"ja_JP.UTF-8", true, "kiv_publish: 書き出しました: ./web/index.html（",
       " バイト、スクリプトの横のファイル 1 "
       "個。プレイヤーにサウンドフォントがないので音は出ません）"
       "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    TempFolder story;
    story.Write("kiv_sce.txt", "*init\r\n/exit\r\n");
    if (c.with_picture) story.Write("a.bmp", "BM");
    const ProgramRun run = RunIn(
        story.path(), std::string("LANG=") + c.lang + " LC_ALL= LC_MESSAGES= LANGUAGE= " + publish);
    EXPECT_EQ(run.status, 0) << run.output;
    const auto size = std::filesystem::file_size(story.path() / "web" / "index.html");
    EXPECT_EQ(run.output, c.before_size + std::to_string(size) + c.after_size);
  }
}

TEST(KivPublishProgram, AFolderWithoutAScriptIsOneLineAndStatusOne) {
  TempFolder folder;
  // The current folder when none is given.
  const ProgramRun run = RunIn(folder.path(), kPublish);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "kiv_publish: .: kiv_sce.txtが見つかりません。\n");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "web"));
}

}  // namespace
}  // namespace kiv::testing
