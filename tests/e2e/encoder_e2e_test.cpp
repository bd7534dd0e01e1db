// The real txt2kvz: a message box when started from the desktop; the terminal, pipe or file
// that takes its output otherwise, and always without a display.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "../unit/scenario_harness.h"
#include "../unit/special_files.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;

TEST(EncoderProgram, StartedFromADesktopItReportsInAMessageBox) {
  XvfbDisplay display;
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  // setsid: a program a file manager starts has no controlling terminal; its output goes to
  // /dev/null.
  Process encoder({"setsid", (folder.path() / "txt2kvz").string()}, display.Environment(),
                  folder.path());
  const auto box = display.FindTopLevelWindow("TXT2KVZ", 10s);
  ASSERT_TRUE(box.has_value()) << "no message box titled TXT2KVZ";
  EXPECT_TRUE(encoder.Running());  // it waits for the box to be closed
  display.PressKey(*box, "Return");
  EXPECT_EQ(encoder.WaitFor(5s), std::optional<int>(0));
  EXPECT_EQ(folder.Read("kiv_sce.kvz").size(), folder.Read("kiv_sce.txt").size() + 1);
}

// A build script on a desktop machine: the display is there, the output goes into a file or a
// pipe. The report goes there, and no box waits for a click.
TEST(EncoderProgram, OnADisplayABuildScriptGetsTheReportAndNoBox) {
  XvfbDisplay display;
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  Process encoder({"setsid", (folder.path() / "txt2kvz").string()}, display.Environment(),
                  folder.path(), folder.path() / "log.txt");
  EXPECT_EQ(encoder.WaitFor(10s), std::optional<int>(0)) << "it waited, for a box?";
  EXPECT_EQ(folder.Read("log.txt"), "kiv_sce.txtを暗号化して、\nkiv_sce.kvzに保存しました。\n");
  const CommandResult piped =
      RunCommand({"setsid", "/bin/sh", "-c", "\"$0\" | cat", (folder.path() / "txt2kvz").string()},
                 display.Environment());
  EXPECT_EQ(piped.status, 0) << "it waited, for a box?";
  EXPECT_EQ(piped.output, "kiv_sce.txtを暗号化して、\nkiv_sce.kvzに保存しました。\n");
}

TEST(EncoderProgram, WithoutADisplayItReportsOnTheTerminal) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
  const auto run = [&] {
    return RunCommand({(folder.path() / "txt2kvz").string()},
                      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  };
  const CommandResult missing = run();
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("kiv_sce.txtが見つかりません。"), std::string::npos)
      << missing.output;
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  const CommandResult done = run();
  EXPECT_EQ(done.status, 0);
  EXPECT_NE(done.output.find("kiv_sce.kvzに保存しました。"), std::string::npos) << done.output;
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "kiv_sce.kvz"));
}

// An installed encoder (in /usr/bin, with no script beside it) encodes the script of the
// folder it is started in; a copy beside a script encodes that one, wherever it is started.
TEST(EncoderProgram, WithoutAScriptBesideItItEncodesTheFolderItIsStartedIn) {
  for (const bool beside : {false, true}) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "bin");
    std::filesystem::create_directories(folder.path() / "story");
    std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "bin" / "txt2kvz");
    folder.Write("story/kiv_sce.txt", testing::ScriptLines({"*init", "/msg", "story\\n", "/exit"}));
    if (beside) folder.Write("bin/kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
    Process encoder({(folder.path() / "bin" / "txt2kvz").string()},
                    {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, folder.path() / "story",
                    folder.path() / "output.txt");
    EXPECT_EQ(encoder.WaitFor(10s), std::optional<int>(0)) << folder.Read("output.txt");
    const std::string played = beside ? "bin" : "story";
    const std::string other = beside ? "story" : "bin";
    EXPECT_EQ(folder.Read(played + "/kiv_sce.kvz").size(),
              folder.Read(played + "/kiv_sce.txt").size() + 1)
        << (beside ? "a script beside the program" : "no script beside the program");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / other / "kiv_sce.kvz"));
  }
}

// A build script names the folder; a wrong argument is named, and nothing is written.
TEST(EncoderProgram, AFolderGivenIsEncodedAndAWrongArgumentIsNamed) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
  std::filesystem::create_directories(folder.path() / "作品");
  folder.Write("作品/kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  const std::map<std::string, std::string> no_display = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  const std::string program = (folder.path() / "txt2kvz").string();
  const CommandResult given = RunCommand({program, (folder.path() / "作品").string()}, no_display);
  EXPECT_EQ(given.status, 0) << given.output;
  EXPECT_EQ(folder.Read("作品/kiv_sce.kvz").size(), folder.Read("作品/kiv_sce.txt").size() + 1);
  const CommandResult wrong = RunCommand({program, "--fast"}, no_display);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.output.find("txt2kvz: unknown option \"--fast\""), std::string::npos)
      << wrong.output;
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "kiv_sce.kvz"));
}

// Under a file-size limit the write fails instead of the system ending the program: the
// report says why, the old file stays and the new one is removed.
TEST(EncoderProgram, AFileSizeLimitIsReportedAndLeavesTheOldFile) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
  folder.Write("kiv_sce.txt", std::string(64 * 1024, 'x'));
  folder.Write("kiv_sce.kvz", "the last good file");
  const CommandResult run = RunCommand(
      {"/bin/sh", "-c", "ulimit -f 8 && exec \"$0\" 2>&1", (folder.path() / "txt2kvz").string()},
      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("the file is too large"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("kiv_sce.kvz has been left as it was"), std::string::npos)
      << run.output;
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "the last good file");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "kiv_sce.kvz.tmp"));
}

// A script that is no file kept the encoder waiting on a named pipe for ever, and had it
// write from a zero device until the disk was full. Both are refused at once, naming what
// they are, and kiv_sce.kvz is not touched. (A device that reads nothing stands in for the
// zero device, so that a run that took it for a file cannot fill the disk.)
TEST(EncoderProgram, AScriptThatIsNoFileIsRefusedAtOnce) {
  for (const bool pipe_script : {true, false}) {
    SCOPED_TRACE(pipe_script ? "a named pipe" : "a link to a device");
    testing::TempFolder folder;
    std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
    std::optional<testing::NamedPipe> pipe;
    if (pipe_script) {
      pipe.emplace(folder.path() / "kiv_sce.txt");
    } else {
      std::filesystem::create_symlink("/dev/null", folder.path() / "kiv_sce.txt");
    }
    folder.Write("kiv_sce.kvz", "the last good file");
    const CommandResult run = RunCommand({(folder.path() / "txt2kvz").string()},
                                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
    EXPECT_EQ(run.status, 2);
    const std::string told = pipe_script ? "a named pipe" : "a device";
    EXPECT_NE(run.output.find("Cannot open kiv_sce.txt: it is " + told +
                              ", not a file\nkiv_sce.kvz has been left as it was.\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(folder.Read("kiv_sce.kvz"), "the last good file");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "kiv_sce.kvz.tmp"));
    if (pipe) {
      EXPECT_FALSE(pipe->KeptAReaderWaiting());
    }
  }
}

// The box's library is loaded only for a box: the program itself needs nothing beyond the C
// and C++ runtimes, so a run on a terminal starts as fast as they do.
TEST(EncoderProgram, LinksNoLibraryForItsBox) {
  const CommandResult needed = RunCommand({"objdump", "-p", KIV_TXT2KVZ_PATH}, {});
  ASSERT_EQ(needed.status, 0);
  EXPECT_NE(needed.output.find("NEEDED"), std::string::npos) << needed.output;
  EXPECT_EQ(needed.output.find("SDL"), std::string::npos) << needed.output;
}

}  // namespace
}  // namespace kiv::e2e
