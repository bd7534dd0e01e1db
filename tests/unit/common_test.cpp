#include <gtest/gtest.h>

#include "common/file_name_map.h"
#include "common/shift_jis.h"
#include "scenario_harness.h"

namespace kiv {
namespace {

TEST(FileNameMap, FindsTheAuthorsFileDespiteSeparatorsAndCase) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.path() / "音楽" / "Sub");
  folder.Write("音楽/Sub/Theme.MID", "x");
  folder.Write("Title.bmp", "x");
  folder.Write("twin.bmp", "x");
  folder.Write("TWIN.bmp", "x");
  struct Case {
    std::string script_name;  // UTF-8, converted to Shift-JIS below
    std::filesystem::path expected;
  };
  const std::vector<Case> cases = {
      {"Title.bmp", folder.path() / "Title.bmp"},
      {"title.BMP", folder.path() / "Title.bmp"},
      {"音楽\\sub\\theme.mid", folder.path() / "音楽" / "Sub" / "Theme.MID"},
      {"音楽/Sub/Theme.MID", folder.path() / "音楽" / "Sub" / "Theme.MID"},
      // two entries differ only in case: the exact one wins, otherwise the name stays
      {"twin.bmp", folder.path() / "twin.bmp"},
      {"Twin.bmp", folder.path() / "Twin.bmp"},
      {"missing.bmp", folder.path() / "missing.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapScriptFileName(folder.path(), sjis::FromUtf8(c.script_name)), c.expected)
        << c.script_name;
  }
}

TEST(FileNameMap, ATrailByteLikeABackslashIsNoSeparator) {
  testing::TempFolder folder;
  folder.Write("表.bmp", "x");  // "表" is 0x95 0x5C in Shift-JIS
  EXPECT_EQ(MapScriptFileName(folder.path(), "\x95\x5c.bmp"), folder.path() / "表.bmp");
}

}  // namespace
}  // namespace kiv
