#include "common/app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "common/utf8_path.h"
#include "temp_folder.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr const char* kTestProgram = "kiv_tests.exe";
#else
constexpr const char* kTestProgram = "kiv_tests";
#endif

TEST(AppFolder, IsTheFolderOfTheRunningProgram) {
  const auto folder = AppFolder();
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::exists(folder / kTestProgram));
  EXPECT_EQ(InFolder(folder, "kiv_sce.txt"), folder / "kiv_sce.txt");
}

// The script beside the program wins; an installed program, with none beside it, plays the
// current folder; anything standing under the script's name keeps the own folder, whose
// failure then names what is wrong with it.
TEST(ScenarioFolder, TheOwnFolderWhenItHoldsTheScriptElseTheCurrentOne) {
  testing::TempFolder temp;
  const fs::path own = temp.path() / "bin";
  const fs::path current = temp.path() / "story";
  fs::create_directories(own);
  fs::create_directories(current);
  temp.Write("story/kiv_sce.txt", "*init\r\n/exit\r\n");

  EXPECT_EQ(ChooseScenarioFolder(own, current), current) << "no script beside the program";
  EXPECT_EQ(ChooseScenarioFolder(own, fs::path()), own) << "no current folder";

  temp.Write("bin/kiv_sce.txt", "*init\r\n/exit\r\n");
  EXPECT_EQ(ChooseScenarioFolder(own, current), own) << "a script beside the program";
  fs::remove(own / "kiv_sce.txt");

  fs::create_directory(own / "kiv_sce.txt");
  EXPECT_EQ(ChooseScenarioFolder(own, current), own) << "a folder named as the script";
  fs::remove(own / "kiv_sce.txt");

  // Neither folder has a script: the current one, which a person at a terminal is in.
  fs::remove(current / "kiv_sce.txt");
  EXPECT_EQ(ChooseScenarioFolder(own, current), current);
}

#if !defined(_WIN32)
TEST(ScenarioFolder, ALinkThatLeadsNowhereIsAScriptOfTheOwnFolder) {
  testing::TempFolder temp;
  fs::create_directories(temp.path() / "bin");
  fs::create_symlink(temp.path() / "gone.txt", temp.path() / "bin" / "kiv_sce.txt");
  EXPECT_EQ(ChooseScenarioFolder(temp.path() / "bin", temp.path()), temp.path() / "bin");
}
#endif

// Japanese names reach the system as the characters they are, whatever its narrow encoding:
// "表" and "ソ" end in the byte of a backslash in Shift-JIS.
TEST(Utf8Path, JapaneseNamesAreTheSystemsOwnCharacters) {
#if defined(_WIN32)
  EXPECT_EQ(PathFromUtf8("音楽/表.txt").native(), L"音楽/表.txt");
#else
  EXPECT_EQ(PathFromUtf8("音楽/表.txt").native(), "音楽/表.txt");
#endif
  for (const char* name : {"音楽", "表.txt", "ソ.txt", "音楽/ソ.txt", "plain.txt", ""}) {
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(name)), name);
  }
}

TEST(Utf8Path, FilesInAJapaneseFolderAreFoundUnderTheirNames) {
  testing::TempFolder temp;
  const fs::path music = temp.path() / PathFromUtf8("音楽");
  fs::create_directory(music);
  for (const char* name : {"表.txt", "ソ.txt"}) {
    std::ofstream(InFolder(music, name), std::ios::binary) << name;
  }
  std::set<std::string> listed;
  for (const auto& entry : fs::directory_iterator(music)) {
    listed.insert(Utf8FromPath(entry.path().filename()));
  }
  EXPECT_EQ(listed, (std::set<std::string>{"ソ.txt", "表.txt"}));
  EXPECT_EQ(temp.Read("音楽/表.txt"), "表.txt");
  EXPECT_EQ(Utf8FromPath(InFolder(music, "ソ.txt").parent_path().filename()), "音楽");
}

}  // namespace
}  // namespace kiv
