// The walk steps from field to field by where it marked fields to start, and finds labels in
// its own table: on generated scripts full of what the field rules turn on (commas inside
// quotes, every kind of line end, also across eight bytes, blanks, Shift-JIS bytes, labels
// and their look-alikes), it must meet the fields the script reader reads one after another,
// and a label where the reader's own search lands.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "author/plain_form.h"
#include "author/script_walk.h"
#include "scenario/script_reader.h"

namespace kiv::author {
namespace {

std::string GeneratedScript(std::mt19937& random, std::size_t length) {
  static const std::vector<std::string> pieces = {
      "a",          "bcdefghij", "*",        "*lab",     "*lab,",       "\"",           ",",
      " ",          "\t",        "\r\n",     "\n",       "\r",          "\r\r",         "/go",
      "lab",        "\x82\xA0",  "\x95\x5C", "\x83\x2A", "\"*lab\"",    "*lab ",        " *lab",
      "**lab",      "*la",       "\"a,b\"",  "\"x",      "\x81\x96lab", "\x81\x40*lab", "\x81",
      "\"*la,b\"c", "*LAB"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::string text;
  while (text.size() < length) text += pieces[pick(random)];
  return text;
}

ScriptWalk WalkOf(const std::string& script) {
  auto reader = std::make_unique<scenario::ScriptReader>();
  reader->OpenText(script);
  return ScriptWalk(std::move(reader));
}

TEST(ScriptWalkFields, StepsThroughTheFieldsTheReaderReads) {
  std::mt19937 random(20261226);
  for (int round = 0; round < 600; ++round) {
    const std::string script = GeneratedScript(random, 1 + round % 113 * 3);
    SCOPED_TRACE(::testing::PrintToString(script));
    const ScriptWalk walk = WalkOf(script);
    scenario::ScriptReader reader;
    reader.OpenText(script);
    FieldOffset at = walk.First();
    while (!reader.AtEnd()) {
      ASSERT_FALSE(walk.Ended(at));
      EXPECT_EQ(at, reader.Position());
      const std::string_view expected = reader.ReadFieldView();
      EXPECT_EQ(walk.Text(at), expected);
      EXPECT_EQ(walk.Line(at), reader.FieldLine());
      at = walk.After(at);
    }
    EXPECT_TRUE(walk.Ended(at));
  }
}

TEST(ScriptWalkFields, FindsLabelsAndTheirLookAlikesWhereReadingDoes) {
  std::mt19937 random(11);
  for (int round = 0; round < 400; ++round) {
    const std::string script = GeneratedScript(random, 1 + round % 89 * 4);
    SCOPED_TRACE(::testing::PrintToString(script));
    const ScriptWalk walk = WalkOf(script);
    std::vector<FieldOffset> look_alikes;
    for (FieldOffset at = walk.First(); !walk.Ended(at); at = walk.After(at)) {
      const std::string_view text = walk.Text(at);
      if (text.starts_with("*")) {
        scenario::ScriptReader reader;
        reader.OpenText(script);
        ASSERT_TRUE(reader.SeekField(text));
        const std::optional<FieldOffset> found = walk.FindLabel(text);
        ASSERT_TRUE(found.has_value());
        // The reader names a field by where its text starts, after its blanks.
        EXPECT_EQ(script.find_first_not_of(" \t", *found), *reader.FieldStart()) << text;
        EXPECT_EQ(walk.IsRepeatedLabel(at), *found != at) << text;
      } else if (MayBeLabelLookAlike(text) && PlainFormOf(text).text.starts_with("*")) {
        look_alikes.push_back(at);
      }
    }
    EXPECT_EQ(walk.LabelLookAlikes(), look_alikes);
    EXPECT_FALSE(walk.FindLabel("*nowhere").has_value());
  }
}

}  // namespace
}  // namespace kiv::author
