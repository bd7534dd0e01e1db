// kiv_check --watch: when a save counts as settled, and the real program seeing a save through
// to its second report and ending on Ctrl+C.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "author/check_watch.h"
#include "program_run.h"
#include "scenario_harness.h"
#include "temp_folder.h"

namespace kiv::testing {
namespace {

using author::SavedScript;
using platform::FileStamp;

FileStamp Stamp(int second, std::uintmax_t size) {
  return {std::uint64_t(second) * 1'000'000'000u, size};
}

TEST(SavedScript, ChecksAgainOnlyWhenTwoLooksInARowFindTheSameNewStamp) {
  const std::optional<FileStamp> none;
  const FileStamp checked = Stamp(1, 10), saved = Stamp(2, 10), whole = Stamp(2, 30);
  struct Case {
    const char* what;
    std::vector<std::optional<FileStamp>> looks;
    std::vector<bool> checks;
  };
  const Case cases[] = {
      {"unchanged", {checked, checked, checked}, {false, false, false}},
      {"one save", {saved, saved, saved}, {false, true, false}},
      {"a save in two steps, a look apart", {saved, whole, whole}, {false, false, true}},
      {"only the size changes", {Stamp(1, 11), Stamp(1, 11)}, {false, true}},
      {"the script gone a while", {none, none, saved, saved}, {false, false, false, true}},
      {"gone between two looks at the save",
       {saved, none, saved, saved},
       {false, false, false, true}},
      {"saved back as it was checked", {saved, checked, checked}, {false, false, false}},
      {"a second save after the first is checked",
       {saved, saved, whole, whole},
       {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SavedScript script(checked);
    std::vector<bool> checks;
    for (const auto& stamp : c.looks) checks.push_back(script.Look(stamp));
    EXPECT_EQ(checks, c.checks) << c.what;
  }
  // A watch started with no script at all checks the first one that appears and settles.
  SavedScript missing(none);
  EXPECT_FALSE(missing.Look(saved));
  EXPECT_TRUE(missing.Look(saved));
}

// The program in the background of a shell, as an editor's task runs it: its first report,
// a mended script put in place as editors save (a new file renamed over the old one), the
// second report after the separating line, and SIGINT. Every wait is bounded.
TEST(KivCheckProgram, WatchReportsAgainOnASaveAndEndsOnSigint) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/go", "forset"}));
  folder.Write("mended.txt", ScriptLines({"*init", "/go", "forest", "*forest", "/exit"}));
  const std::string script = ShellQuoted(KIV_CHECK_PATH) + R"( --watch >watch.txt 2>&1 &
pid=$!
wait_for() {
  for _ in $(seq 150); do grep -qF "$1" watch.txt && return 0; sleep 0.1; done
  echo "no \"$1\" within 15 s"; return 1
}
wait_for "1 error, 0 warnings" && mv mended.txt kiv_sce.txt && wait_for "0 errors, 0 warnings"
kill -INT "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "still running 5 s after SIGINT"; kill -KILL "$pid"; fi
wait "$pid"; echo "status $?"
)";
  const ProgramRun run = RunIn(folder.path(), "sh -c " + ShellQuoted(script));
  EXPECT_EQ(run.output, "status 0\n");
  EXPECT_EQ(folder.Read("watch.txt"),
            "kiv_sce.txt:3: error: label \"*forset\" is missing (the jump of /go)\n"
            "1 error, 0 warnings\n"
            "---- kiv_sce.txt was saved; checked again ----\n"
            "0 errors, 0 warnings\n");
}

}  // namespace
}  // namespace kiv::testing
