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
