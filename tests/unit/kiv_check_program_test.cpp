// The real kiv_check program: its output and exit status, run as an author runs it.

#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

// Quoted once here, so a build path with spaces or other shell characters stays one word in every
// command line below.
const std::string kCheck = ShellQuoted(KIV_CHECK_PATH);

TEST(KivCheckProgram, TheDemoChecksCleanAndItsMapIsWritten) {
  TempFolder folder;
  // An assertion, not an expectation: without the demo folder the check and the map below would
  // have nothing to read.
  ASSERT_EQ(RunIn(folder.path(), ShellQuoted(KIV_MAKE_DEMO_PATH) + " demo").status, 0);
  const ProgramRun run = RunIn(folder.path(), kCheck + " demo --graph map.dot");
  EXPECT_EQ(run.output, "0 errors, 0 warnings\n");
  EXPECT_EQ(run.status, 0);
  const std::string map = folder.Read("map.dot");
  // rfind with position 0 matches only at the very start, so this is a prefix test.
  EXPECT_EQ(map.rfind("digraph scenario {\n", 0), 0u) << map;
  // Each edge is looked for on its own, so the order of the edges and whatever else the map holds
  // are left open.
  for (const std::string edge : {"  \"*init\" -> \"*menu\" [style=dashed];\n",
                                 "  \"*menu\" -> \"*forest\" [label=\"森へ行く\"];\n",
                                 "  \"*crossroads\" -> \"*hasKey\" [label=\"switch 1 on\"];\n"}) {
    EXPECT_NE(map.find(edge), std::string::npos) << edge << map;
  }
  // The map renders as the README says, with Graphviz (setup.sh installs it).
  const ProgramRun render = RunIn(folder.path(), "dot -Tsvg map.dot -o map.svg");
  EXPECT_EQ(render.status, 0) << render.output;
  // Anything dot prints into the captured output fails the test, even when its status is 0.
  EXPECT_EQ(render.output, "");
  EXPECT_NE(folder.Read("map.svg").find("<title>*forest</title>"), std::string::npos);
}

TEST(KivCheckProgram, ReportsTheCurrentFolderAndExitsByTheWorstFinding) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/fill", "7", "/go", "forset"}));
  ProgramRun run = RunIn(folder.path(), kCheck);
  EXPECT_EQ(run.output,
            "kiv_sce.txt:3: warning: colour 7 is outside 0-3 and is taken as 0, white (/fill)\n"
            "kiv_sce.txt:5: error: label \"*forset\" is missing (the jump of /go)\n"
            "1 error, 1 warning\n");
  EXPECT_EQ(run.status, 1);

  // The same script without its jump: the warning stays, the error goes, and a warning alone
  // leaves the status at 0.
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/fill", "7"}));
  run = RunIn(folder.path(), kCheck);
  EXPECT_EQ(run.output,
            "kiv_sce.txt:3: warning: colour 7 is outside 0-3 and is taken as 0, white (/fill)\n"
            "0 errors, 1 warning\n");
  EXPECT_EQ(run.status, 0);
}

TEST(KivCheckProgram, NamesTheScriptByTheFolderGivenAndFailsWithTwoWhenItCannotBeRead) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "story");
  // 128 is the first number past the range, so this holds its upper edge.
  folder.Write("story/kiv_sce.txt", ScriptLines({"*init", "/on", "128"}));
  ProgramRun run = RunIn(folder.path(), kCheck + " story");
  EXPECT_EQ(run.output,
            "story/kiv_sce.txt:3: error: switch number 128 is out of range 0-127 (/on)\n"
            "1 error, 0 warnings\n");
  EXPECT_EQ(run.status, 1);

  run = RunIn(folder.path(), kCheck + " nowhere");
  // Only the start of the line is compared; the reason that follows is left open.
  EXPECT_EQ(run.output.rfind("nowhere/kiv_sce.txt: error: the script cannot be read: ", 0), 0u)
      << run.output;
  EXPECT_EQ(run.status, 2);

  // An unknown option shares status 2 with the unreadable script, apart from the 1 of a script
  // with errors.
  run = RunIn(folder.path(), kCheck + " --frobnicate");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace kiv::testing
