#include "scenario/save_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scenario/failures.h"

namespace kiv::scenario {
namespace {

std::array<std::uint8_t, 128> Pattern() {
  std::array<std::uint8_t, 128> switches{};
  for (std::size_t n = 0; n < switches.size(); ++n) switches[n] = (n * 7 + 3) % 5 < 2;
  return switches;
}

// Whatever a label holds, the save either reads back to exactly it or is refused when written;
// it never loads as another label.
TEST(SaveFormat, ALabelReadsBackExactlyOrIsRefused) {
  struct LabelCase {
    std::string label;
    bool writable;
  };
  const std::vector<LabelCase> cases = {
      {"*init", true},
      {"*forest, night", true},
      {"*lake ", true},
      {"*lake\t", true},
      {" *lead", true},
      {"\t", true},
      {"", true},
      {"*\x95\x5C\x83\x5C", true},  // trail bytes equal to a backslash
      {"*say\"hi\"", true},
      {"\"*starts with a quote", false},
      {"*a \"quote\", and a comma", false},
      {"*two\r\nlines", false},
      {"*line\nend", false},
  };
  const auto switches = Pattern();
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    if (!c.writable) {
      EXPECT_THROW(FormatSave(switches, c.label), ScenarioFailure);
      continue;
    }
    const std::string bytes = FormatSave(switches, c.label);
    const auto loaded = ParseSave(bytes, true, "kivdata.dat");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->label, c.label);
    EXPECT_EQ(loaded->switches, switches);
  }
}

// A load needs the file only up to the end of its label: fed the first bytes of a save with a
// long tail, the reader asks for more until the label line is whole, then answers without
// ever seeing the tail.
TEST(SaveFormat, ReadsNoFurtherThanTheLabelLine) {
  const auto switches = Pattern();
  for (const std::string label : {"*plain", "*quoted, label"}) {
    SCOPED_TRACE(label);
    const std::string save = FormatSave(switches, label);
    const std::string file = save + std::string(1000, 'x') + "\r\n";
    const std::size_t label_end = save.size() - 2;  // just before the label's CR LF
    for (std::size_t length = 0; length <= save.size(); ++length) {
      const auto loaded = ParseSave(std::string_view(file).substr(0, length), false, "f");
      if (length <= label_end) {
        EXPECT_FALSE(loaded.has_value()) << length;
      } else {
        ASSERT_TRUE(loaded.has_value()) << length;
        EXPECT_EQ(loaded->label, label);
        EXPECT_EQ(loaded->switches, switches);
      }
    }
  }
}

// A number cut off by the end of what has been read is not judged yet: "25" may be "256".
TEST(SaveFormat, APartlyReadNumberWaitsForTheRest) {
  EXPECT_FALSE(ParseSave(" 25", false, "f").has_value());
  EXPECT_THROW(ParseSave(" 256 ", false, "f"), ScenarioFailure);
  EXPECT_THROW(ParseSave(" 25", true, "f"), ScenarioFailure);  // the 15 others are missing
}

}  // namespace
}  // namespace kiv::scenario
