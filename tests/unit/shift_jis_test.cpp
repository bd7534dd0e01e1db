#include "common/shift_jis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv {
namespace {

TEST(ShiftJis, SplitsIntoCharactersWithoutLosingBytes) {
  struct Case {
    std::string text;
    std::vector<std::string> characters;
  };
  const std::vector<Case> cases = {
      {"ab", {"a", "b"}},
      {"\x82\xa0"
       "a",
       {"\x82\xa0", "a"}},
      {"\x95\x5c", {"\x95\x5c"}},          // a trail byte that looks like a backslash
      {"\xb1\xb2", {"\xb1", "\xb2"}},      // half-width katakana are single bytes
      {"\x82", {"\x82"}},                  // a lead byte at the end stands alone
      {"\x82\r\n", {"\x82", "\r", "\n"}},  // a lead byte before a line end does not eat it
      {"\xfd\xfe\xff", {"\xfd", "\xfe", "\xff"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> characters;
    for (auto character : sjis::SplitCharacters(c.text)) characters.emplace_back(character);
    EXPECT_EQ(characters, c.characters);
  }
  EXPECT_TRUE(sjis::IsFullWidth("\x82\xa0"));
  EXPECT_FALSE(sjis::IsFullWidth("\xb1"));
}

TEST(ShiftJis, ConvertsBothWaysAndReplacesWhatDoesNotConvert) {
  EXPECT_EQ(sjis::ToUtf8("\x82\xa0\x83\x41\x8e\x9a\xb1"), "あア字ｱ");
  EXPECT_EQ(sjis::FromUtf8("ｴﾗｰ!(▼)"), "\xb4\xd7\xb0!(\x81\xa5)");
  EXPECT_EQ(sjis::ToUtf8("a\x82 z"), "a\xEF\xBF\xBD z");    // a lead byte with no trail byte
  EXPECT_EQ(sjis::ToUtf8("a\x85\x40z"), "a\xEF\xBF\xBDz");  // a pair the code page leaves unused
  EXPECT_EQ(sjis::FromUtf8("a😀b"), "a?b");
  EXPECT_EQ(sjis::ToCodePoint("\x82\xa0"), U'あ');
  EXPECT_EQ(sjis::ToCodePoint("A"), U'A');
  EXPECT_EQ(sjis::ToCodePoint("\xa1"), U'｡');
}

// Where the systems' own tables part ways, every system gives the same bytes: these are the
// cases in which Windows' code page 932 and the C library's CP932 differ.
TEST(ShiftJis, ConvertsTheSameOnEverySystem) {
  struct Case {
    std::string utf8;
    std::string shift_jis;
  };
  const std::vector<Case> from_utf8 = {
      // look-alikes of the older JIS tables take the bytes CP932 has for them
      {"¥‾", "\x5c\x7e"},
      {"¢£¬", "\x81\x91\x81\x92\x81\xca"},
      {"—‖−〜", "\x81\x5c\x81\x61\x81\x7c\x81\x60"},
      // a character with two codes takes the first one
      {"≒∵￢", "\x81\xe0\x81\xe6\x81\xca"},
      {"①髙", "\x87\x40\xfb\xfc"},
      // no "best fit": a letter with an accent is not its bare letter
      {"Àé¦", "???"},
      // the bytes 0x80, 0xA0 and 0xFD to 0xFF are no characters
      {"\u0080\uf8f0\uf8f3", "???"},
  };
  for (const Case& c : from_utf8) EXPECT_EQ(sjis::FromUtf8(c.utf8), c.shift_jis) << c.utf8;

  EXPECT_EQ(sjis::ToUtf8("\x80\xa0\xfd\xfe\xff"), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(sjis::ToUtf8("\x5c\x7e\x81\x60\x87\x90\xee\xf9\xfa\x40"), "\\~～≒￢ⅰ");
}

// A broken UTF-8 sequence becomes one "?", and what follows it is kept.
TEST(ShiftJis, BrokenUtf8BecomesOneQuestionMark) {
  struct Case {
    std::string utf8;
    std::string shift_jis;
  };
  const std::vector<Case> cases = {
      {"a\xe3\x81z", "a?z"},          // cut short before a character
      {"a\xe3\x81", "a?"},            // cut short by the end
      {"a\x80\xbfz", "a??z"},         // continuation bytes alone
      {"a\xc0\xafz", "a?z"},          // longer than needed
      {"a\xed\xa0\x80z", "a?z"},      // a surrogate
      {"a\xf4\x90\x80\x80z", "a?z"},  // beyond U+10FFFF
      {"a\xffz", "a?z"},
  };
  for (const Case& c : cases) EXPECT_EQ(sjis::FromUtf8(c.utf8), c.shift_jis) << c.shift_jis;
}

}  // namespace
}  // namespace kiv
