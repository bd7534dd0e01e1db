// The author tools and the monitor's interpreter, in a process whose address space is too small
// for the script: each says so in a clear message and ends with its status, never an abort.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

// Sanitizers reserve far more address space than any limit here leaves.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The program run with its address space limited to `megabytes`: room for it to start and
// check a small script (the first part of each test shows that), not for the scripts below.
std::string Limited(int megabytes, const std::string& program, const std::string& arguments) {
  return "sh -c " + ShellQuoted("ulimit -v " + std::to_string(megabytes * 1024) + "; exec " +
                                ShellQuoted(program) + " " + arguments);
}

std::string Repeated(std::string_view unit, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

TEST(OutOfMemory, TheCheckerSaysItHasNotEnoughMemoryAndExitsWithTwo) {
  if (kSanitized) GTEST_SKIP() << "no address-space limit under a sanitizer";
  TempFolder folder;
  for (const char* name : {"small", "big"}) std::filesystem::create_directory(folder.path() / name);
  folder.Write("small/kiv_sce.txt", ScriptLines({"*init", "/on", "1"}));
  ProgramRun run = RunIn(folder.path(), Limited(100, KIV_CHECK_PATH, "small"));
  EXPECT_EQ(run.output, "0 errors, 0 warnings\n");
  EXPECT_EQ(run.status, 0);

  // 48 MB of commands: the check holds the script, and its bytes a second time, and a few
  // bits a byte.
  folder.Write("big/kiv_sce.txt", "*init\r\n" + Repeated("/on,1,", 48 << 20));
  run = RunIn(folder.path(), Limited(100, KIV_CHECK_PATH, "big"));
  EXPECT_EQ(run.output, "kiv_check: not enough memory to check big/kiv_sce.txt\n");
  EXPECT_EQ(run.status, 2);
}

TEST(OutOfMemory, AReplayWhoseMonitorRunsOutOfMemoryReportsTheMonitorsBox) {
  if (kSanitized) GTEST_SKIP() << "no address-space limit under a sanitizer";
  TempFolder folder;
  for (const char* name : {"small", "field", "big"}) {
    std::filesystem::create_directory(folder.path() / name);
  }
  folder.Write("small/kiv_sce.txt", ScriptLines({"*init", "/exit"}));
  ProgramRun run = RunIn(folder.path(), Limited(200, KIV_REPLAY_PATH, "small --out out"));
  EXPECT_EQ(run.status, 0) << run.output;

  // One field of 70 MB: the replay's own reading of the script fits, the monitor's run then
  // needs the script once more and its field as the current one, and fails as the monitor
  // does, with its box. (The replay's reading holds the script and seven bits a byte: 240 MB
  // lies in the middle of the limits, 210 to 270 MB, at which that is so.)
  folder.Write("field/kiv_sce.txt", "*init\r\n" + std::string(70 << 20, 'a'));
  run = RunIn(folder.path(), Limited(240, KIV_REPLAY_PATH, "field --out out"));
  EXPECT_NE(run.output.find("path 1: uncaught failure at field/kiv_sce.txt:2 (*init): Orvane Duvix "
                            "Monitor: There is not enough memory to play kiv_sce.txt.  "
                            "kiv_sce.txt, line 2 (label *init)\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.status, 1);

  // Too large for the replay's own reading: the replay itself says so.
  folder.Write("big/kiv_sce.txt", "*init\r\n" + Repeated("/on,1,", 128 << 20));
  run = RunIn(folder.path(), Limited(200, KIV_REPLAY_PATH, "big --out out"));
  EXPECT_EQ(run.output, "kiv_replay: not enough memory to replay big/kiv_sce.txt\n");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace kiv::testing
