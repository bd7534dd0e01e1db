// The script reader against a straightforward one, character by character, on generated
// scripts full of what the field rules turn on: commas, quotes, blanks, tabs, every kind of
// line end and Shift-JIS bytes. Fields, their lines, and where a label search lands must be
// the same.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scenario/script_reader.h"

namespace kiv::scenario {
namespace {

// The field rules written the plain way, one character at a time.
class PlainReader {
 public:
  explicit PlainReader(std::string text) : text_(std::move(text)) {}

  // Looks ahead without moving. Once only blanks and line ends remain, no field is left, so "a\n
  // \n" holds one field, while a remaining comma still makes another.
  bool AtEnd() const {
    for (std::size_t i = position_; i < text_.size(); ++i) {
      if (!Blank(text_[i]) && !LineEnd(text_[i])) return false;
    }
    return true;
  }

  std::string ReadField() {
    while (position_ < text_.size() && Blank(text_[position_])) ++position_;
    // Taken before the separator is consumed, so a field that closes its line reports that line
    // and not the next.
    field_line_ = line_;
    std::string field;
    if (position_ < text_.size() && text_[position_] == '"') {
      ++position_;
      // A comma inside quotes is text, but a line end closes the field even when the second quote
      // is missing.
      while (position_ < text_.size() && text_[position_] != '"' && !LineEnd(text_[position_])) {
        field.push_back(text_[position_++]);
      }
      if (position_ < text_.size() && text_[position_] == '"') ++position_;
      // Whatever stands between the closing quote and the separator is dropped: "a"xyz,b gives a
      // and b.
      while (position_ < text_.size() && text_[position_] != ',' && !LineEnd(text_[position_])) {
        ++position_;
      }
    } else {
      while (position_ < text_.size() && text_[position_] != ',' && !LineEnd(text_[position_])) {
        field.push_back(text_[position_++]);
      }
      while (!field.empty() && Blank(field.back())) field.pop_back();
    }
    // Consumes one separator per field and no more, so "a,\r\nb" gives a, an empty field and b.
    if (position_ < text_.size()) {
      if (text_[position_] == ',') {
        ++position_;
      } else {
        if (text_[position_] == '\r' && position_ + 1 < text_.size() &&
            text_[position_ + 1] == '\n') {
          ++position_;
        }
        ++position_;
        ++line_;
      }
    }
    return field;
  }

  int FieldLine() const { return field_line_; }

 private:
  static bool Blank(char c) { return c == ' ' || c == '\t'; }
  static bool LineEnd(char c) { return c == '\r' || c == '\n'; }

  std::string text_;
  std::size_t position_ = 0;
  int line_ = 1;
  int field_line_ = 0;
};

// Adds random pieces until the length is reached, so the last one may run past it. Neighbouring
// pieces also join into cases that none of them holds alone, such as a lone quote before "*lab,"
// making that comma part of the text.
std::string GeneratedScript(std::mt19937& random, std::size_t length) {
  static const std::vector<std::string> pieces = {
      "a",        "b",        "*",        "*lab",  "*lab,", "\"",    ",",   " ",
      "\t",       "\r\n",     "\n",       "\r",    "\r\r",  "/go",   "lab", "\x82\xA0",
      "\x95\x5C", "\x83\x2A", "\"*lab\"", "*lab ", " *lab", "**lab", "*la"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  while (text.size() < length) text += pieces[pick(random)];
  return text;
}

struct Field {
  std::string text;
  int line;
  bool operator==(const Field&) const = default;
};

TEST(ScriptReaderDifferential, FieldsAndLinesMatchThePlainReader) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 400; ++round) {
    // % and * bind equally and from left to right: round 100 gives 1 + 3 * 3 = 10, and the lengths
    // asked for run from 1 to 289.
    const std::string script = GeneratedScript(random, 1 + round % 97 * 3);
    SCOPED_TRACE(::testing::PrintToString(script));
    ScriptReader reader;
    reader.OpenText(script);
    PlainReader plain(script);
    std::vector<Field> got, expected;
    while (!plain.AtEnd()) {
      // Braces evaluate from left to right, so ReadField has run before FieldLine is asked for the
      // line of that same field.
      expected.push_back({plain.ReadField(), plain.FieldLine()});
      ASSERT_FALSE(reader.AtEnd());
      got.push_back({reader.ReadField(), reader.FieldLine()});
    }
    EXPECT_TRUE(reader.AtEnd());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, expected[i].text) << "field " << i;
      EXPECT_EQ(got[i].line, expected[i].line) << "field " << i;
    }
  }
}

// A label search lands where reading field after field from the start finds the first equal
// field: the same line, and the same fields after it.
TEST(ScriptReaderDifferential, LabelSearchLandsWhereFieldByFieldReadingDoes) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    const std::string script = GeneratedScript(random, 1 + round % 89 * 4);
    // "*lab " can equal only a quoted field, since unquoted ones lose their trailing blanks.
    // "*absent" needs letters that no piece supplies, so its search fails in every round.
    for (const std::string label : {"*lab", "*la", "*", "**lab", "*lab ", "*absent"}) {
      SCOPED_TRACE(::testing::PrintToString(script) + " looking for " + label);
      PlainReader plain(script);
      // Stops just after the first equal field, which is the place where SeekField must leave the
      // other reader.
      bool expected_found = false;
      while (!expected_found && !plain.AtEnd()) expected_found = plain.ReadField() == label;

      ScriptReader reader;
      reader.OpenText(script);
      ASSERT_EQ(reader.SeekField(label), expected_found);
      if (!expected_found) {
        EXPECT_TRUE(reader.AtEnd());
        continue;
      }
      EXPECT_EQ(reader.FieldLine(), plain.FieldLine());
      while (!plain.AtEnd()) {
        ASSERT_FALSE(reader.AtEnd());
        EXPECT_EQ(reader.ReadField(), plain.ReadField());
        EXPECT_EQ(reader.FieldLine(), plain.FieldLine());
      }
      EXPECT_TRUE(reader.AtEnd());
    }
  }
}

}  // namespace
}  // namespace kiv::scenario
