// The real kiv_moni and txt2kvz in the user's language, without a display: the monitor's
// usage line on standard error and the encoder's failure on the terminal. Their Japanese texts
// of the handheld (the encoder's "見つかりません" and "保存しました") are the same for every user.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

std::map<std::string, std::string> NoDisplayIn(const std::string& lang) {
  return {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"LANG", lang},
          {"LC_ALL", ""},  {"LC_MESSAGES", ""},     {"LANGUAGE", ""}};
}

TEST(JapaneseProgram, TheMonitorsUsageLine) {
  const struct {
    const char* lang;
    std::string line;
  } cases[] = {
      {"C.UTF-8",
       "kiv_moni: --at needs a label, such as \"--at scene2\"; usage: kiv_moni [--at LABEL] "
       "[--switches N,N,...] [--keys \"A A Down A\"] [FOLDER]\n"},
      {"ja_JP.UTF-8",
       "kiv_moni: --at にはラベルを指定してください（例: \"--at scene2\"）; 使い方: kiv_moni "
       "[--at ラベル] [--switches N,N,...] [--keys \"A A Down A\"] [フォルダ]\n"},
  };
  for (const auto& c : cases) {
    const CommandResult run = RunCommand({KIV_MONI_PATH, "--at"}, NoDisplayIn(c.lang));
    EXPECT_EQ(run.status, 2) << c.lang;
    EXPECT_EQ(run.output.substr(0, c.line.size()), c.line) << c.lang;
  }
}

TEST(JapaneseProgram, TheEncodersFailure) {
  testing::TempFolder folder;
  std::filesystem::copy_file(KIV_TXT2KVZ_PATH, folder.path() / "txt2kvz");
  folder.Write("kiv_sce.txt", testing::ScriptLines({"*init", "/exit"}));
  // A folder where the new file is written first: the encoding fails, the old file stays.
  std::filesystem::create_directory(folder.path() / "kiv_sce.kvz.tmp");
  const std::string leftover = (folder.path() / "kiv_sce.kvz.tmp").string();
  const struct {
    const char* lang;
    std::string text;
  } cases[] = {
      {"C.UTF-8", "Cannot remove the leftover " + leftover +
                      ": it is a folder, not a file\nkiv_sce.kvz has been left as it was.\n"},
      {"ja_JP.UTF-8", "残っていた " + leftover +
                          " を削除できません: ファイルではなくフォルダです\nkiv_sce.kvz "
                          "は元のままです。\n"},
  };
  for (const auto& c : cases) {
    const CommandResult run =
        RunCommand({(folder.path() / "txt2kvz").string()}, NoDisplayIn(c.lang));
    EXPECT_EQ(run.status, 2) << c.lang;
    EXPECT_EQ(run.output, c.text) << c.lang;
  }
}

}  // namespace
}  // namespace kiv::e2e
