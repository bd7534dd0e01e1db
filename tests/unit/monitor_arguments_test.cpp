// The monitor's command line: what each argument asks for, and the one line a wrong one gets.

#include "scenario/monitor_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scenario/pad_presses.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using scenario::Press;

// The vector is taken by value so that a test can pass a braced list. The views in it point to
// string literals, which outlive the call.
std::optional<scenario::MonitorArguments> Parse(std::vector<std::string_view> arguments,
                                                std::string& error) {
  return scenario::ParseMonitorArguments(arguments, error);
}

TEST(MonitorArguments, EachOptionGivesItsPartOfTheStart) {
  struct Case {
    std::vector<std::string_view> arguments;
    // The label is expected with its "*", whether or not the argument had one, and in Shift-JIS
    // like the script it is looked up in. Without "--at" it is "*init".
    std::string label;
    std::vector<int> switches;
    std::vector<Press> presses;
    std::optional<std::string> folder;
  };
  const std::vector<Case> cases = {
      {{}, "*init", {}, {}, std::nullopt},
      {{"--at", "scene2"}, "*scene2", {}, {}, std::nullopt},
      {{"--at", "*scene2"}, "*scene2", {}, {}, std::nullopt},
      {{"--at=場面"}, "*" + Sjis("場面"), {}, {}, std::nullopt},
      {{"--switches", "0,7,127"}, "*init", {0, 7, 127}, {}, std::nullopt},
      {{"--keys", "A down  a"}, "*init", {}, {Press::A, Press::Down, Press::A}, std::nullopt},
      {{"--keys", ""}, "*init", {}, {}, std::nullopt},
      {{"story", "--switches=3", "--at", "end"}, "*end", {3}, {}, "story"},
  };
  for (const Case& each : cases) {
    std::string error;
    const auto parsed = Parse(each.arguments, error);
    // This one has to be an ASSERT, since the lines below read through the optional.
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_EQ(parsed->session.start.label, each.label);
    EXPECT_EQ(parsed->session.start.switches_on, each.switches);
    EXPECT_EQ(parsed->session.presses, each.presses);
    // EXPECT does not stop the test, so the folders themselves are compared only when both are
    // there. Otherwise a missing one would be read.
    EXPECT_EQ(parsed->folder.has_value(), each.folder.has_value());
    if (each.folder && parsed->folder) {
      EXPECT_EQ(parsed->folder->string(), *each.folder);
    }
    EXPECT_FALSE(parsed->help);
  }
}

TEST(MonitorArguments, AWrongOneIsNamedInOneLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;
  };
  // Several rows sit at an edge. "*" alone leaves no name after the star and counts as a missing
  // label. 128 is one past the last switch. "3,,4" has an empty piece in the middle, which is
  // reported as "", and "3x" shows that a number must use up its whole piece.
  const std::vector<Case> cases = {
      {{"--at"}, "--at needs a label, such as \"--at scene2\""},
      {{"--at", "*"}, "--at needs a label, such as \"--at scene2\""},
      {{"--switches", "128"}, "--switches: \"128\" is no switch (the switches are 0 to 127)"},
      {{"--switches", "-1"}, "--switches: \"-1\" is no switch (the switches are 0 to 127)"},
      {{"--switches", "3,,4"}, "--switches: \"\" is no switch (the switches are 0 to 127)"},
      {{"--switches", "3x"}, "--switches: \"3x\" is no switch (the switches are 0 to 127)"},
      {{"--switches"}, "--switches needs the switches to turn on, such as \"--switches 3,17\""},
      {{"--keys", "A B"},
       "--keys: unknown key \"B\" (the keys are A, Up, Down, Left, Right, X, Save and Load)"},
      {{"--keys"}, "--keys needs the presses, such as \"A A Down A\""},
      {{"--zoom", "2"}, "unknown option \"--zoom\""},
      {{"one", "two"}, "one folder only: \"two\" is a second"},
  };
  // A wrong argument gives no result at all, not a partly filled one, and the text in error is
  // compared whole because people read it as it stands.
  for (const Case& each : cases) {
    std::string error;
    EXPECT_FALSE(Parse(each.arguments, error).has_value()) << each.error;
    EXPECT_EQ(error, each.error);
    // The table's texts have no line break now, and this keeps a later row from bringing one in.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::string error;
  // Asking for help is a successful parse with its flag set, not an error, so the caller has to
  // look at help before it starts a session.
  const auto help = Parse({"--help"}, error);
  ASSERT_TRUE(help.has_value());
  EXPECT_TRUE(help->help);
}

}  // namespace
}  // namespace kiv::testing
