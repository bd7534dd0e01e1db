// Which bytes the checker takes for Shift-JIS characters, looked up in its table of the code
// page, on each system's own conversion.

#include "author/shift_jis_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv::testing {
namespace {

using namespace std::string_literals;

TEST(ShiftJisCharacters, TellsEveryCharacterOfATextAsTheCodePageMapsIt) {
  const std::string ascii = "/msg,0123456789abcdef\r\n";  // past the eight bytes looked at at once
  struct Case {
    std::string text;
    bool all;
  };
  const Case cases[] = {
      {"", true},
      {ascii + ascii, true},
      {"\x82\xA0\x88\x9F", true},          // "あ亜"
      {"\xB1\xB2\xDF", true},              // half-width katakana
      {"\x87\x40\xED\x40", true},          // "①" and a character of the extended rows
      {ascii + "\x81\x40" + ascii, true},  // "　" between runs of ASCII
      {"\x85\x40", false},                 // a row the code page leaves empty
      {"\xEB\x9F", false},                 // and another
      {"\x80", false},                     // no character at all
      {"\xA0", false},
      {"\xFD", false},
      {"\xFF", false},
      {ascii + "\x82", false},                           // a lead byte at the very end
      {"\x82\r\n", false},                               // before a line end
      {"\x82\x20", false},                               // before a byte that is no trail byte
      {ascii + "\x82\xA0" + ascii + "\x85\x40", false},  // the fault after good characters
      {"\x81\x81\x81\x81", true},  // a lead byte that is the trail byte too: "＝＝"
  };
  for (const Case& c : cases) {
    EXPECT_EQ(author::IsAllShiftJis(c.text), c.all) << ::testing::PrintToString(c.text);
  }
}

TEST(ShiftJisCharacters, TellsOneCharacter) {
  EXPECT_TRUE(author::IsShiftJisCharacter("a"));
  EXPECT_TRUE(author::IsShiftJisCharacter("\xB1"));
  EXPECT_TRUE(author::IsShiftJisCharacter("\x82\xA0"));
  EXPECT_FALSE(author::IsShiftJisCharacter("\x82"));
  EXPECT_FALSE(author::IsShiftJisCharacter("\x85\x40"));
  EXPECT_FALSE(author::IsShiftJisCharacter("\xA0"));
}

}  // namespace
}  // namespace kiv::testing
