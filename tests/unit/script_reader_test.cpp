/*
 * Pins down how ScriptReader splits a script into fields, using short literal scripts. A table of
 * cases drives one parameterised test that reads each text to its end and compares the whole list,
 * so a missing or surplus field fails as well. Separate tests cover reading past the end, line
 * counting with a rewind, and opening a script that does not exist.
 */
#include "scenario/script_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/failures.h"

namespace kiv::scenario {
namespace {

// AtEnd is asked before each read because ReadField throws once no field is left; an empty script
// therefore gives an empty list.
std::vector<std::string> AllFields(const std::string& text) {
  ScriptReader reader;
  reader.OpenText(text);
  std::vector<std::string> fields;
  while (!reader.AtEnd()) fields.push_back(reader.ReadField());
  return fields;
}

// The name becomes part of the test's name, so it must be unique in the table and use only
// characters GoogleTest accepts there.
struct FieldCase {
  const char* name;
  std::string text;
  std::vector<std::string> fields;
};

class FieldRules : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldRules, SplitsTheScriptIntoFields) {
  EXPECT_EQ(AllFields(GetParam().text), GetParam().fields);
}

// An empty field counts when something follows it, as in "a,,b", but blank lines at the end of a
// script add none.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldRules,
    ::testing::Values(
        FieldCase{"OneLineOneField", "/fill\r\n3\r\n", {"/fill", "3"}},
        FieldCase{"CommaSplits", "a,b,c\r\n", {"a", "b", "c"}},
        FieldCase{"QuotesKeepCommas", "\"a, b\",c\r\n", {"a, b", "c"}},
        FieldCase{"LeadingBlanksSkipped", "   a\r\n\t b\r\n", {"a", "b"}},
        FieldCase{"TrailingBlanksDropped", "a   ,b \r\n", {"a", "b"}},
        FieldCase{"QuotedKeepsBlanks", "\"  a  \"\r\n", {"  a  "}},
        FieldCase{"TextAfterClosingQuoteDropped", "\"a\"xyz,b\r\n", {"a", "b"}},
        FieldCase{"UnclosedQuoteEndsAtLineEnd", "\"a,b\r\nc\r\n", {"a,b", "c"}},
        FieldCase{"LoneLf", "a\nb\n", {"a", "b"}}, FieldCase{"LoneCr", "a\rb\r", {"a", "b"}},
        FieldCase{"MixedLineEnds", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        FieldCase{"NoFinalLineEnd", "a\r\nb", {"a", "b"}},
        FieldCase{"EmptyLineInsideIsEmptyField", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        FieldCase{"EmptyLinesAtEndAreNotFields", "a\r\n\r\n\r\n  \r\n", {"a"}},
        FieldCase{"EmptyBetweenCommas", "a,,b\r\n", {"a", "", "b"}},
        FieldCase{"CommaBeforeLineEnd", "a,\r\nb\r\n", {"a", "", "b"}},
        FieldCase{"EmptyQuoted", "\"\"\r\nb\r\n", {"", "b"}},
        // Trail bytes of Shift-JIS never equal a comma, quote, blank or line end.
        FieldCase{
            "DoubleByteText", "\x82\xa0\x95\x5c,\x83\x41\r\n", {"\x82\xa0\x95\x5c", "\x83\x41"}},
        FieldCase{"EmptyScript", "", {}}, FieldCase{"OnlyBlankLines", "\r\n \r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptReader, ReadingPastTheEndFails) {
  ScriptReader reader;
  // The empty second line holds no field, so the reader is already at its end after "*init".
  reader.OpenText("*init\r\n\r\n");
  EXPECT_EQ(reader.ReadField(), "*init");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_THROW(reader.ReadField(), ScenarioFailure);
}

TEST(ScriptReader, CountsLinesOfFieldsAndRewinds) {
  ScriptReader reader;
  reader.OpenText("a\r\nb,c\nd\re\r\n");
  const std::vector<int> lines = {1, 2, 2, 3, 4};
  for (int expected : lines) {
    reader.ReadField();
    EXPECT_EQ(reader.FieldLine(), expected);
  }
  reader.Rewind();
  EXPECT_EQ(reader.ReadField(), "a");
  EXPECT_EQ(reader.FieldLine(), 1);
}

TEST(ScriptReader, MissingScriptCannotBeOpened) {
  ScriptReader reader;
  EXPECT_THROW(reader.Open("/nonexistent-folder/kiv_sce.txt"), ScenarioFailure);
}

}  // namespace
}  // namespace kiv::scenario
