// Message-box texts broken into lines that fit on a screen.

#include "common/message_text.h"

#include <gtest/gtest.h>

#include "scenario_harness.h"

namespace kiv {
namespace {

// Each row gives a text, a width and the exact result, so a change in where a break falls or which
// blanks it takes shows up as a different string.
TEST(WrapMessageText, BreaksAtBlanksAndKeepsWordsAndCharactersWhole) {
  struct Case {
    const char* name;
    std::string text;
    // Half-width characters count one column and full-width ones two, whatever their number of
    // bytes: "あいう" fills 6 columns with 9 bytes of UTF-8.
    std::size_t columns;
    std::string wrapped;
  };
  // In the greedy row "aaa bbb" is exactly 7 columns and " ccc" would make 11, so the line breaks
  // there and the blank is dropped. A word wider than the limit is left to stick out, because a
  // path cut in two could not be read or copied.
  const std::vector<Case> cases = {
      {"short", "Short.", 10, "Short."},
      {"empty", "", 10, ""},
      {"exactly full", "aaaaa bbbb", 10, "aaaaa bbbb"},
      {"one over", "aaaaa bbbbb", 10, "aaaaa\nbbbbb"},
      {"greedy", "aaa bbb ccc ddd eee", 7, "aaa bbb\nccc ddd\neee"},
      {"blanks at a break dropped, others kept", "aa  bb   cc", 6, "aa  bb\ncc"},
      {"a long word stays whole on its own line", "a /very/long/path/kivdata.dat b", 10,
       "a\n/very/long/path/kivdata.dat\nb"},
      {"a long first word", "/very/long/path x", 5, "/very/long/path\nx"},
      {"the text's own breaks stay", "aaa bbb ccc\n\nx y", 7, "aaa bbb\nccc\n\nx y"},
      {"blanks at the end of a line kept", "ab  \ncd", 10, "ab  \ncd"},
      {"full-width characters take two columns", "あいう えお", 6, "あいう\nえお"},
      {"half-width katakana take one", "ｱｲｳ ｴｵ", 6, "ｱｲｳ ｴｵ"},
      {"a word of multi-byte characters is never split", "絵\\壊れ壊れ壊れ.bmp x", 4,
       "絵\\壊れ壊れ壊れ.bmp\nx"},
      {"Japanese breaks between full-width characters", "あいうえおかきくけこ", 6,
       "あいう\nえおか\nきくけ\nこ"},
      {"but not before a closing mark or after an opening one", "あい。う「え」お", 8,
       "あい。う\n「え」お"},
      {"a break inside a word takes no blank", "ファイル kiv_sce.txt を開けません", 20,
       "ファイル kiv_sce.txt\nを開けません"},
      {"nor between a full-width and a half-width character", "あabcい", 4, "あabcい"},
      {"bytes that are no UTF-8 pass through", "\xff\xe3\x81 ab", 3, "\xff\xe3\x81\nab"},
      {"a box of the monitor",
       "The script ends where a command still needs a field: a field was read after the end of "
       "the script.\n\nkiv_sce.txt, line 2 (label *init)",
       kMessageLineColumns,
       "The script ends where a command still needs a field: a field\nwas read after the end of "
       "the script.\n\nkiv_sce.txt, line 2 (label *init)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WrapMessageText(c.text, c.columns), c.wrapped) << c.name;
  }
}

// Every box the monitor shows, whoever composes its text, arrives broken into lines.
TEST(WrapMessageText, TheMonitorsBoxesArriveBroken) {
  // The third script line is the number field of "/fill", and its twenty digits make the run end
  // with status 1 and one box.
  testing::ScenarioRun run;
  run.WriteScript(testing::ScriptLines({"*init", "/fill", "99999999999999999999"}));
  EXPECT_EQ(run.Run(), 1);
  ASSERT_EQ(run.platform.MessageBoxes().size(), 1u);
  // The first line is 59 columns and " a" would make 61, one more than the 60-column line in the
  // table above.
  EXPECT_EQ(run.platform.MessageBoxes()[0].text,
            "Overflow: the number \"99999999999999999999\" does not fit in\n"
            "a 16-bit number (-32768 to 32767).\n\nkiv_sce.txt, line 3 (label *init)");
}

}  // namespace
}  // namespace kiv
