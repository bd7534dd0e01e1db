#include <gtest/gtest.h>

#include <type_traits>

#include "common/file_name_map.h"
#include "common/shift_jis.h"
#include "common/utf8_path.h"
#include "scenario_harness.h"

namespace kiv {
namespace {

// The mapping found `expected`: that very path, or where the system ignores letter case, a
// spelling of it that opens the same file.
::testing::AssertionResult Finds(const std::filesystem::path& mapped,
                                 const std::filesystem::path& expected) {
  std::error_code error;
  if (mapped == expected ||
      (testing::kSystemIgnoresCase && std::filesystem::equivalent(mapped, expected, error))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "found " << Utf8FromPath(mapped) << ", not " << Utf8FromPath(expected);
}

TEST(FileNameMap, FindsTheAuthorsFileDespiteSeparatorsAndCase) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.path() / u8"音楽" / "Sub");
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
      {"音楽\\sub\\theme.mid", folder.path() / u8"音楽" / "Sub" / "Theme.MID"},
      {"音楽/Sub/Theme.MID", folder.path() / u8"音楽" / "Sub" / "Theme.MID"},
      // two entries differ only in case: the exact one wins, otherwise the name stays
      {"twin.bmp", folder.path() / "twin.bmp"},
      {"Twin.bmp", folder.path() / "Twin.bmp"},
      {"missing.bmp", folder.path() / "missing.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Finds(MapScriptFileName(folder.path(), sjis::FromUtf8(c.script_name)), c.expected))
        << c.script_name;
  }
}

TEST(FileNameMap, ATrailByteLikeABackslashIsNoSeparator) {
  testing::TempFolder folder;
  folder.Write("表.bmp", "x");  // "表" is 0x95 0x5C in Shift-JIS, "ソ" 0x83 0x5C
  folder.Write("ソ.bmp", "x");
  EXPECT_TRUE(Finds(MapScriptFileName(folder.path(), "\x95\x5c.bmp"), folder.path() / u8"表.bmp"));
  EXPECT_TRUE(Finds(MapScriptFileName(folder.path(), "\x83\x5c.BMP"), folder.path() / u8"ソ.bmp"));
}

// Names unpacked from archives made on a Japanese Windows keep the Shift-JIS bytes on disk,
// where names are bytes.
TEST(FileNameMap, FindsNamesKeptAsRawShiftJisBytes) {
  if (!std::is_same_v<std::filesystem::path::value_type, char>) {
    GTEST_SKIP() << "this system keeps names in UTF-16, never as Shift-JIS bytes";
  }
  testing::TempFolder folder;
  const std::string hyou = "\x95\x5c";                    // 表: its second byte is "\\"
  const std::string sofuto = "\x83\x5c\x83\x74\x83\x67";  // ソフト: so is ソ's
  const std::string a = "\x83\x41", dji = "\x83\x61";     // ア and ヂ: trail bytes "A" and "a"
  const std::string e = "\x8a\x47";                       // 絵
  folder.Write(hyou + ".bmp", "x");
  std::filesystem::create_directories(folder.path() / sofuto / "Sub");
  folder.Write(sofuto + "/Sub/Theme.MID", "x");
  folder.Write(e + ".bmp", "raw");
  folder.Write("絵.bmp", "converted");
  folder.Write(a + "Title.BMP", "x");
  folder.Write(dji + ".bmp", "x");
  struct Case {
    std::string script_name;  // Shift-JIS
    std::filesystem::path expected;
  };
  const std::vector<Case> cases = {
      {hyou + ".bmp", folder.path() / (hyou + ".bmp")},
      {hyou + ".BMP", folder.path() / (hyou + ".bmp")},
      {sofuto + "\\Sub\\Theme.MID", folder.path() / sofuto / "Sub" / "Theme.MID"},
      {sofuto + "\\sub\\theme.mid", folder.path() / sofuto / "Sub" / "Theme.MID"},
      // the converted name and the raw one both exist: the converted one wins
      {e + ".bmp", folder.path() / u8"絵.bmp"},
      // case is folded on characters, never on a trail byte that looks like a letter
      {a + "title.bmp", folder.path() / (a + "Title.BMP")},
      {a + ".bmp", folder.path() / u8"ア.bmp"},  // not ヂ.bmp: missing, named as converted
      {sofuto + "\\missing.mid", folder.path() / sofuto / "missing.mid"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapScriptFileName(folder.path(), c.script_name), c.expected)
        << sjis::ToUtf8(c.script_name);
  }
}

}  // namespace
}  // namespace kiv
