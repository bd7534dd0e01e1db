// The real kiv_moni and txt2kvz in the user's language, without a display: the monitor's
// usage line on standard error and the encoder's failure on the terminal. Their Japanese texts
// of the handheld (the encoder's "見つかりません" and "保存しました") are the same for every user.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;

std::map<std::string, std::string> NoDisplayIn(const std::string& lang) {
  return {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"LANG", lang},
          {"LC_ALL", ""},  {"LC_MESSAGES", ""},     {"LANGUAGE", ""}};
}

TEST(JapaneseProgram, TheMonitorsUsageLine) {
  const struct {
    const char* lang;
    std::string line;
    std::string help;  // how --help starts
  } cases[] = {
      {"C.UTF-8",
       "kiv_moni: --at needs a label, such as \"--at scene2\"; usage: kiv_moni [--at LABEL] "
       "[--switches N,N,...] [--keys \"A A Down A\"] [FOLDER]\n",
       "Usage: kiv_moni [--at LABEL] [--switches N,N,...] [--keys \"A A Down A\"] [FOLDER]\n"
       "Plays the scenario kiv_sce.txt in a window that imitates the handheld: the one in "
       "FOLDER,\n"},
      {"ja_JP.UTF-8",
       "kiv_moni: --at にはラベルを指定してください（例: \"--at scene2\"）; 使い方: kiv_moni "
       "[--at ラベル] [--switches N,N,...] [--keys \"A A Down A\"] [フォルダ]\n",
       "使い方: kiv_moni [--at ラベル] [--switches N,N,...] [--keys \"A A Down A\"] [フォルダ]\n"
       "実機をまねたウィンドウでシナリオ kiv_sce.txt を再生します。フォルダのものを、\n"},
  };
  for (const auto& c : cases) {
    const CommandResult run = RunCommand({KIV_MONI_PATH, "--at"}, NoDisplayIn(c.lang));
    EXPECT_EQ(run.status, 2) << c.lang;
    EXPECT_EQ(run.output.substr(0, c.line.size()), c.line) << c.lang;
    // --help prints the usage and what the monitor plays, in the same language.
    const CommandResult help = RunCommand({KIV_MONI_PATH, "--help"}, NoDisplayIn(c.lang));
    EXPECT_EQ(help.status, 0) << c.lang;
    EXPECT_EQ(help.output.substr(0, c.help.size()), c.help) << c.lang;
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

// A message box draws its text in the fonts of a UTF-8 locale even where the user's locale is
// not generated on the machine (ja_JP.UTF-8 here, as on a fresh Debian): drawn in the C locale,
// the Japanese box would hold nothing but its button. The text is told from the box's dark
// ground by its light pixels in the upper third of the box, above its button.
TEST(JapaneseProgram, TheMonitorsBoxShowsJapaneseText) {
  XvfbDisplay display;
  for (const char* lang : {"C.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(lang);
    testing::TempFolder folder;
    std::map<std::string, std::string> environment = display.Environment();
    environment["LANG"] = lang;
    environment["LC_ALL"] = environment["LC_MESSAGES"] = environment["LANGUAGE"] = "";
    Process monitor({KIV_MONI_PATH, "--at"}, environment, folder.path(),
                    folder.path() / "output.txt");
    const auto box = display.FindTopLevelWindow("Orvane Duvix Monitor", 10s);
    ASSERT_TRUE(box.has_value()) << folder.Read("output.txt");
    std::this_thread::sleep_for(500ms);  // drawn once it is mapped
    const Screenshot shot = display.Capture(*box);
    int light = 0;
    for (int y = 0; y < shot.height / 3; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const std::uint32_t pixel = shot.pixels[std::size_t(y * shot.width + x)];
        if (((pixel >> 16) & 0xFF) > 0xA0 && ((pixel >> 8) & 0xFF) > 0xA0 &&
            (pixel & 0xFF) > 0xA0) {
          ++light;
        }
      }
    }
    // Drawn, either text has over a thousand such pixels there; the empty box, some two hundred.
    EXPECT_GT(light, 600) << "the box's text is not drawn";
    display.PressKey(*box, "Return");
    EXPECT_EQ(monitor.WaitFor(5s), std::optional<int>(2));
  }
}

}  // namespace
}  // namespace kiv::e2e
