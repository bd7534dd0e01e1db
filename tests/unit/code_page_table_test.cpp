// The code page as a table, as the browser's player converts with it: read off this system's
// conversions, written to its file and read back, it converts every character as the system
// does.

#include "common/code_page_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "common/shift_jis.h"

namespace kiv::testing {
namespace {

// Built once, on the first call, and shared by the tests that call it. The system's table goes
// through the writer and the reader, so a loss in either shows up as a conversion that differs.
const sjis::CodePageTable& TableThroughItsFile() {
  static const sjis::CodePageTable table =
      sjis::ReadCodePageTable(sjis::WriteCodePageTable(sjis::ReadSystemCodePage()));
  return table;
}

TEST(CodePageTable, EveryCharacterConvertsAsTheSystemConvertsIt) {
  const auto& table = TableThroughItsFile();
  for (int lead = 0; lead < 0x100; ++lead) {
    const std::string single(1, char(lead));
    // ASSERT ends the test at the first difference, where EXPECT could print thousands of them.
    ASSERT_EQ(sjis::ToUtf8(table, single), sjis::ToUtf8(single)) << "byte " << lead;
    if (!sjis::IsLeadByte(static_cast<unsigned char>(lead))) continue;
    // Trail bytes start at 0x40. Pairs the code page leaves undefined are compared too, so both
    // sides must treat them alike.
    for (int trail = 0x40; trail < 0x100; ++trail) {
      const std::string pair{char(lead), char(trail)};
      ASSERT_EQ(sjis::ToUtf8(table, pair), sjis::ToUtf8(pair)) << "bytes " << lead << " " << trail;
    }
  }
}

TEST(CodePageTable, TextsConvertBothWaysAsTheSystemConvertsThem) {
  const auto& table = TableThroughItsFile();
  struct Case {
    const char* what;
    std::string text;
  };
  const Case shift_jis_texts[] = {
      {"ASCII, half-width katakana, kanji", "Kiv 1.0 \xB6\xC0\xB6\xC5 \x8A\xBF\x8E\x9A"},
      {"NEC and IBM extensions", "\x87\x40\x87\x54\xFA\x40\xED\x40"},
      {"a lead byte before a line end", "A\x81\r\nB"},
      {"a lead byte at the end", "ABC\x82"},
      {"bytes the code page leaves out", "\x80\xA0\xFD\xFE\xFF"},
  };
  for (const Case& c : shift_jis_texts) {
    EXPECT_EQ(sjis::ToUtf8(table, c.text), sjis::ToUtf8(c.text)) << c.what;
  }
  // Literals are split before "B" because a hex escape takes every hex digit that follows: "\x80B"
  // would be read as one number.
  const Case utf8_texts[] = {
      {"kana, kanji and a full-width sign", "かな漢字＋ｶﾅ"},
      {"a character the code page lacks",
       "A\xF0\x9F\x98\x80"
       "B"},
      {"a broken sequence",
       "A\xE3\x81"
       "B\xC3"},
      {"an overlong slash", "\xC0\xAF"},
      {"a wave dash and a tilde", "\xE3\x80\x9C\xEF\xBD\x9E~"},
  };
  for (const Case& c : utf8_texts) {
    EXPECT_EQ(sjis::FromUtf8(table, c.text), sjis::FromUtf8(c.text)) << c.what;
  }
}

TEST(CodePageTable, AFileThatIsNoTableOrIsCutShortIsRefused) {
  // One character is enough here, but each direction is its own map and has to be filled and
  // compared separately.
  sjis::CodePageTable table;
  table.to_unicode[0x8140] = U'\u3000';
  table.from_unicode[U'\u3000'] = 0x8140;
  const std::string file = sjis::WriteCodePageTable(table);
  const auto read = sjis::ReadCodePageTable(file);
  EXPECT_EQ(read.to_unicode, table.to_unicode);
  EXPECT_EQ(read.from_unicode, table.from_unicode);
  // The replacement is eight bytes long like the part it replaces, so length and remaining content
  // stay right and only the start can cause the refusal.
  EXPECT_THROW(sjis::ReadCodePageTable("KIVGLYPH" + file.substr(8)), std::runtime_error);
  // Nothing at all, a cut after ten bytes, and a file lacking just its last byte.
  for (std::size_t size : {std::size_t{0}, std::size_t{10}, file.size() - 1}) {
    EXPECT_THROW(sjis::ReadCodePageTable(file.substr(0, size)), std::runtime_error) << size;
  }
}

}  // namespace
}  // namespace kiv::testing
