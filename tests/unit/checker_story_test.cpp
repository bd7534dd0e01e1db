// kiv_check's whole report on a story with an author's typical mistakes planted in it
// (tests/checker/story), held as the literal text the author's editor turns into links: each
// mistake is named at the line where it was made, by its cause. The same story saved as UTF-8
// and as UTF-16, as editors save it, gives one error first and then the same report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "author/check_command.h"
#include "author/scenario_checker.h"
#include "common/shift_jis.h"
#include "platform/midi_file.h"
#include "temp_folder.h"

namespace kiv::testing {
namespace {

std::string FixtureBytes(const std::string& name) {
  std::ifstream in(std::filesystem::path(KIV_CHECKER_FIXTURES) / "story" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// UTF-16 little-endian with its mark, as Windows editors save "Unicode".
std::string Utf16WithMark(const std::string& shift_jis) {
  const std::string utf8 = sjis::ToUtf8(shift_jis);
  std::string units = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1   ? lead
                    : length == 2 ? lead & 0x1F
                    : length == 3 ? lead & 0x0F
                                  : lead & 0x07;
    for (std::size_t k = 1; k < length; ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    EXPECT_LT(code, U'\x10000') << "the story has no character beyond the first plane";
    units += char(code & 0xFF);
    units += char(code >> 8);
    i += length;
  }
  return units;
}

TEST(CheckerStory, EveryPlantedMistakeIsNamedAtItsLineByItsCause) {
  const std::string story = FixtureBytes("kiv_sce.txt");
  ASSERT_FALSE(story.empty());
  const std::string utf8_report = FixtureBytes("report-utf8.txt");
  struct Variant {
    std::string name;
    std::string script;
    std::string report;
  };
  const Variant variants[] = {
      {"Shift-JIS", story, FixtureBytes("report.txt")},
      {"UTF-8", sjis::ToUtf8(story), utf8_report},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + sjis::ToUtf8(story), utf8_report},
      {"UTF-16 with its mark", Utf16WithMark(story), FixtureBytes("report-utf16.txt")},
  };
  for (const Variant& variant : variants) {
    TempFolder folder;
    folder.Write("kiv_sce.txt", variant.script);
    const author::CheckResult result =
        author::CheckScenario(folder.path(), platform::MidiFileTicks);
    EXPECT_EQ(author::FormatReport(result, "kiv_sce.txt"), variant.report) << variant.name;
  }
}

}  // namespace
}  // namespace kiv::testing
