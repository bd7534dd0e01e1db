// The real kiv_check and kiv_replay programs over files that are no files, links that lead
// elsewhere and a file-size limit, run as an author runs them. Every run is bounded: a program
// that waited on a named pipe would be ended, and fail its test, instead of hanging it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "scenario_harness.h"
#include "special_files.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;

// Longer than any of these runs takes, even under the sanitizers.
const std::string kBound = "timeout -k 5 60 ";
const std::string kCheck = kBound + ShellQuoted(KIV_CHECK_PATH);
// Under the sanitizers the replay, like this test program, needs full allocation stacks for
// tests/lsan.supp to forgive fontconfig's start-up allocations (unit/sanitizer_options.cpp).
const std::string kReplay =
    "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
    "fast_unwind_on_malloc=0:malloc_context_size=64\" "
    "LSAN_OPTIONS=\"${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0\" " +
    kBound + ShellQuoted(KIV_REPLAY_PATH);

const std::string kScript = ScriptLines({"*init", "/msg", "page\\n", "//", "/exit"});

// Every entry under `folder`, the folder itself left out, in order.
std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries(fs::directory_iterator(folder), {});
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A named pipe kept both programs waiting for a writer; a zero device had them read until
// the memory ran out. Each is refused at once with the script unreadable, status 2.
TEST(AuthorPrograms, AScriptThatIsNoFileCannotBeReadNamingWhatItIs) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;  // none: a named pipe
    std::string told;
  };
  const std::vector<Case> cases = {
      {"a named pipe", {}, "it is a named pipe, not a file"},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); },
       "it is a folder, not a file"},
      {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
       "it is a device, not a file"},
      {"a socket", [](const fs::path& file) { MakeSocket(file); }, "it is a socket, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path script = folder.path() / "kiv_sce.txt";
    std::optional<NamedPipe> pipe;
    if (c.make) {
      c.make(script);
    } else {
      pipe.emplace(script);
    }
    const std::string told =
        "kiv_sce.txt: error: the script cannot be read: The script ./kiv_sce.txt cannot be "
        "opened: " +
        c.told + "\n";
    ProgramRun run = RunIn(folder.path(), kCheck);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, told);
    run = RunIn(folder.path(), kReplay);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, told);
    EXPECT_FALSE(fs::exists(folder.path() / "replay"));
    if (pipe) {
      EXPECT_TRUE(pipe->StillAPipe());
      EXPECT_FALSE(pipe->KeptAReaderWaiting());
    }
  }
}

// The map's file planted as a link to what is no file, or to nothing: the link is refused as
// any file that cannot be written, and nothing is made or replaced where it points. A link
// to a file is followed.
TEST(AuthorPrograms, TheMapIsWrittenOnlyWhereALinkLeadsToAFile) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", kScript);
  fs::create_directory(folder.path() / "elsewhere");
  NamedPipe pipe(folder.path() / "elsewhere/pipe");
  const fs::path gone = folder.path() / "elsewhere/gone";
  for (const auto& [link_to, told] : std::vector<std::pair<fs::path, std::string>>{
           {pipe.path(), "which is a named pipe, not a file"}, {gone, "which does not exist"}}) {
    SCOPED_TRACE(told);
    fs::create_symlink(link_to, folder.path() / "map.dot");
    const ProgramRun run = RunIn(folder.path(), kCheck + " --graph map.dot");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output,
              "0 errors, 0 warnings\nkiv_check: the map cannot be written to map.dot: "
              "Cannot replace map.dot: it is a link to " +
                  link_to.string() + ", " + told + "\n");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "map.dot"));
    fs::remove(folder.path() / "map.dot");
  }
  EXPECT_EQ(Entries(folder.path() / "elsewhere"), std::vector<fs::path>{pipe.path()});
  EXPECT_TRUE(pipe.StillAPipe());

  folder.Write("elsewhere/map.dot", "old map");
  fs::create_symlink("elsewhere/map.dot", folder.path() / "map.dot");
  EXPECT_EQ(RunIn(folder.path(), kCheck + " --graph map.dot").status, 0);
  EXPECT_EQ(folder.Read("elsewhere/map.dot").rfind("digraph scenario {\n", 0), 0u);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "map.dot"));
}

// What an earlier replay left is removed, so a link planted under one of its names is removed
// too, never written through; an output folder that is a link leading nowhere is not made
// where it points.
TEST(AuthorPrograms, TheReplayWritesNoFileThroughALinkPlantedInItsFolder) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", kScript);
  fs::create_directory(folder.path() / "elsewhere");
  NamedPipe pipe(folder.path() / "elsewhere/pipe");
  fs::create_directory(folder.path() / "out");
  fs::create_symlink(pipe.path(), folder.path() / "out/index.html");
  // Under the screen's name, and under the one it has while the replay is played.
  fs::create_symlink(folder.path() / "elsewhere/gone", folder.path() / "out/init_w1.png");
  fs::create_symlink(folder.path() / "elsewhere/gone", folder.path() / "out/.taken-1.png");
  ProgramRun run = RunIn(folder.path(), kReplay + " --out out");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / "out/index.html")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / "out/init_w1.png")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "out/.taken-1.png")));
  EXPECT_TRUE(pipe.StillAPipe());

  fs::create_symlink(folder.path() / "elsewhere/gone", folder.path() / "lost");
  run = RunIn(folder.path(), kReplay + " --out lost");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "kiv_replay: the folder lost cannot be made: File exists\n");
  EXPECT_EQ(Entries(folder.path() / "elsewhere"), std::vector<fs::path>{pipe.path()});
}

// A screen that cannot be written ends the replay, which takes the screens it had written,
// under the names they had while it played, away with it. A folder under the third one's name,
// with a file in it, is what makes its write fail.
TEST(AuthorPrograms, AReplayEndedByAWriteLeavesNoScreensUnderTheirPassingNames) {
  TempFolder folder;
  folder.Write("kiv_sce.txt",
               ScriptLines({"*init", "/msg", "one\\n", "//", "/msg", "two\\n", "//", "/exit"}));
  fs::create_directories(folder.path() / "out/.taken-3.png");
  folder.Write("out/.taken-3.png/kept", "");
  const ProgramRun run = RunIn(folder.path(), kReplay + " --out out");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output.rfind("kiv_replay: cannot write out/.taken-3.png: ", 0), 0u) << run.output;
  EXPECT_EQ(Entries(folder.path() / "out"),
            std::vector<fs::path>{folder.path() / "out/.taken-3.png"});
}

// The pictures of a previous replay are read as the script is: one that is a named pipe
// would have kept the comparison waiting; it is told as unreadable.
TEST(AuthorPrograms, AnOldPictureThatIsNoFileIsComparedAsUnreadable) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", kScript);
  fs::create_directory(folder.path() / "old");
  NamedPipe pipe(folder.path() / "old/init_w1.png");
  const ProgramRun run = RunIn(folder.path(), kReplay + " --compare old");
  EXPECT_EQ(run.status, 1);
  // The end after the page is not in the old folder at all.
  EXPECT_EQ(run.output.rfind("added: replay/init_w2.png\nchanged: replay/init_w1.png: the "
                             "previous init_w1.png cannot be read\n1 added, 0 removed, 1 "
                             "changed\n",
                             0),
            0u)
      << run.output;
  EXPECT_FALSE(pipe.KeptAReaderWaiting());
}

// Under a file-size limit a write fails instead of the system ending the program: the map's
// old file stays, the replay names the file, and both say why. The font's library finds no
// cache of the fonts it may use and writes one first, as on a machine where no program has
// looked for a font yet: that write too must fail rather than end the program.
TEST(AuthorPrograms, AFileSizeLimitIsReportedAndLeavesNoHalfFile) {
  TempFolder font_cache;
  font_cache.Write("fonts.conf",
                   "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts</dir>"
                   "<cachedir>" +
                       font_cache.path().string() + "</cachedir></fontconfig>\n");
  TempFolder folder;
  folder.Write("kiv_sce.txt", kScript);
  folder.Write("map.dot", "old map");
  const auto limited = [&](const std::string& command) {
    return "FONTCONFIG_FILE=" + ShellQuoted((font_cache.path() / "fonts.conf").string()) +
           " sh -c " + ShellQuoted("ulimit -f 0 && " + command);
  };
  ProgramRun run = RunIn(folder.path(), limited(kCheck + " --graph map.dot"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output,
            "0 errors, 0 warnings\nkiv_check: the map cannot be written to map.dot: Cannot write "
            "map.dot.tmp: the file is too large\n");
  EXPECT_EQ(folder.Read("map.dot"), "old map");

  run = RunIn(folder.path(), limited(kReplay + " --out out"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output,
            "kiv_replay: cannot write out/.taken-1.png: Cannot write out/.taken-1.png.tmp: the "
            "file is too large\n");
  EXPECT_EQ(Entries(folder.path()),
            (std::vector<fs::path>{folder.path() / "kiv_sce.txt", folder.path() / "map.dot",
                                   folder.path() / "out"}));
  EXPECT_TRUE(Entries(folder.path() / "out").empty());
}

}  // namespace
}  // namespace kiv::testing
