// The names of a replay's screens: safe file names on Linux and Windows for every label, read
// back into what they say, and unique within one replay.

#include "author/replay_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "author/replay_command.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;

TEST(ReplayNames, ALabelBecomesASafeShortPartOfAFileName) {
  struct Case {
    std::string label;  // UTF-8, as the script would have it in Shift-JIS
    std::string part;
  };
  const std::vector<Case> cases = {
      {"*forest", "forest"},
      {"*森へ行く", "森へ行く"},
      // What a file name on Windows cannot hold, and a blank, which a shell would split at.
      {"*a/b\\c:d*e?f\"g<h>i|j k", "a_b_c_d_e_f_g_h_i_j_k"},
      {"*", "label"},
      {"*..", "label"},
      {"*.", "label"},
      // Past 40 bytes: cut at a whole character, then the digest of the whole label (the low
      // 32 bits of FNV-1a of its Shift-JIS bytes, the "*" left out).
      {"*" + std::string(50, 'x'), std::string(31, 'x') + "-7ea9638d"},
      {"*" + std::string(50, 'x') + "y", std::string(31, 'x') + "-39d4d79c"},
      {"*あいうえおかきくけこさしすせそ", "あいうえおかきくけこ-ad405ca1"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(author::FileNameOfLabel(Sjis(each.label)), each.part) << each.label;
  }
}

TEST(ReplayNames, AScreensNameSaysItsPlaceAndWhichWait) {
  struct Case {
    std::string name;
    std::optional<std::string> place;
    std::size_t wait = 0;
    std::size_t copy = 1;
  };
  const std::vector<Case> cases = {
      {"forest_w2_c1.2.png", "forest_c1.2", 2},
      {"init_w1.png", "init", 1},
      {"init_w1~3.png", "init", 1, 3},
      {"menu_w12_c3~2.png", "menu_c3", 12, 2},
      {"deep_w1_h0123456789abcdef.png", "deep_h0123456789abcdef", 1},
      // Labels whose own names look like the parts that follow them.
      {"a_w2_w1.png", "a_w2", 1},
      {"a_c1_w1.png", "a_c1", 1},
      {"a~2_w1.png", "a~2", 1},
      {"森_w3_c2.png", "森_c2", 3},
      // No screen's.
      {"sheet.png", std::nullopt},
      {"sheet-2.png", std::nullopt},
      {"index.html", std::nullopt},
      {"0001-init.png", std::nullopt},
      {".taken-1.png", std::nullopt},
      {"_w1.png", std::nullopt},
      {"a_w.png", std::nullopt},
      {"a_wx.png", std::nullopt},
      {"a_w1_c.png", std::nullopt},
      {"a_w1_c1..2.png", std::nullopt},
      {"a_w1.bmp", std::nullopt},
  };
  for (const Case& each : cases) {
    const auto read = author::ReadScreenFileName(each.name);
    ASSERT_EQ(read.has_value(), each.place.has_value()) << each.name;
    if (!read) continue;
    EXPECT_EQ(read->place, *each.place) << each.name;
    EXPECT_EQ(read->wait, each.wait) << each.name;
    EXPECT_EQ(read->copy, each.copy) << each.name;
  }
}

// The same wait reached again (a loop with a page each round), and labels that differ only in
// letter case, which Windows takes for one file name: each screen has a file of its own.
TEST(ReplayNames, ScreensThatWouldShareANameAreToldApart) {
  struct Case {
    std::string what;
    std::vector<std::string> script;
    std::vector<std::string> arguments;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"a page each round",
       {"*init", "/msg,again\\n,//", "/go,init"},
       {"--max-states", "3"},
       {"init_w1.png", "init_w1~2.png", "init_w1~3.png"}},
      {"labels in two letter cases",
       {"*init", "/go,Room", "*Room", "/msg,Big\\n,//", "/go,room", "*room", "/msg,small\\n,//",
        "/exit"},
       {},
       {"Room_w1.png", "room_w1~2.png", "room_w2.png"}},
  };
  for (const Case& each : cases) {
    TempFolder folder;
    folder.Write("kiv_sce.txt", ScriptLines(each.script));
    std::vector<std::string> arguments = {folder.path().string()};
    arguments.insert(arguments.end(), each.arguments.begin(), each.arguments.end());
    const std::vector<std::string_view> given(arguments.begin(), arguments.end());
    const author::ReplayRun run = author::RunReplayCommand(given);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.path() / "replay")) {
      const std::string name = entry.path().filename().string();
      if (author::ReadScreenFileName(name)) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, each.files) << each.what << ": " << run.report;
  }
}

}  // namespace
}  // namespace kiv::testing
