#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reference_screen.h"
#include "scenario_harness.h"

namespace kiv::testing {
namespace {

using platform::Key;

constexpr platform::Pixel kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555, kBlack = 0x000000;

// Two targets in front of "*init" that paint the screen in their own grey and end the run.
std::vector<std::string> WithTargets(const std::string& on, const std::string& off,
                                     const std::vector<std::string>& body) {
  std::vector<std::string> lines = {"*" + on,  "/fill,1", "/exit", "*" + off,
                                    "/fill,2", "/exit",   "*init"};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

struct NumberCase {
  std::string field;
  int expected;   // the switch it turns on
  int neighbour;  // the switch a wrong reading would have turned on: it stays off
};

TEST(SwitchNumbers, FollowTheNumberRule) {
  const std::vector<NumberCase> cases = {{"0", 0, 1},   {"127", 127, 126}, {"text", 0, 1},
                                         {"1.5", 2, 1}, {"2.5", 2, 3},     {" 3 ", 3, 4}};
  for (const NumberCase& number : cases) {
    ScenarioRun run;
    run.WriteScript(ScriptLines(
        WithTargets("good", "bad",
                    {"/on", number.field, "/if," + std::to_string(number.neighbour) + ",bad,//",
                     "/if," + std::to_string(number.expected) + ",good,bad"})));
    EXPECT_EQ(run.Run(), 0) << number.field;
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << number.field;
    EXPECT_EQ(run.Logical(10, 10), kLightGrey) << number.field;
  }
}

struct BranchCase {
  std::vector<std::string> before;  // commands in front of the branch
  std::string arguments;            // switch number, label if on, label if off
  platform::Pixel colour;           // light grey: *on, dark grey: *off, black: no jump
};

TEST(Branches, JumpBySwitchOrGoOnForNoJump) {
  const std::vector<BranchCase> cases = {
      {{}, "7,on,off", kDarkGrey},  // never set: off
      {{"/on,7"}, "7,on,off", kLightGrey},
      {{"/on,7", "/off,7"}, "7,on,off", kDarkGrey},
      {{"/off,7"}, "7,on,off", kDarkGrey},  // off on an off switch: no error
      {{"/on,7", "/on,7"}, "7,on,off", kLightGrey},
      {{"/on,6", "/on,8"}, "7,on,off", kDarkGrey},
      {{"/on,7", "/go,later", "*later"}, "7,on,off", kLightGrey},  // kept across a jump
      {{"/on,7"}, "7,//,off", kBlack},
      {{}, "7,on,//", kBlack},
      {{"/on,7"}, "7,on,//", kLightGrey},
      {{}, "7,//,off", kDarkGrey},
      {{"/on,7"}, "7,//,//", kBlack},
      {{}, "7,//,//", kBlack},
      // Only the selected label is looked up.
      {{"/on,7"}, "7,on,nowhere", kLightGrey},
      {{}, "7,nowhere,off", kDarkGrey},
  };
  for (const std::string word : {"/if", "/iff"}) {
    for (const BranchCase& branch : cases) {
      std::vector<std::string> body = branch.before;
      body.push_back(word + "," + branch.arguments);
      body.push_back("/fill,3");
      ScenarioRun run;
      run.WriteScript(ScriptLines(WithTargets("on", "off", body)));
      const std::string name = word + " " + branch.arguments + " after " +
                               std::to_string(branch.before.size()) + " commands";
      EXPECT_EQ(run.Run(), 0) << name;
      EXPECT_TRUE(run.platform.MessageBoxes().empty()) << name;
      EXPECT_EQ(run.Logical(10, 10), branch.colour) << name;
    }
  }
}

struct ErrorCase {
  std::vector<std::string> body;  // after "*init", from line 8 on
  std::string label;
  std::string detail;
  int line;  // the line the error names
};

TEST(SwitchErrors, ShowTheErrorScreen) {
  const std::string range = "ﾊ ﾊﾝｲｶﾞｲﾃﾞｽ";
  const std::vector<ErrorCase> cases = {
      {{"/on,128"}, "*init", "ｽｲｯﾁNo.128" + range, 8},
      {{"/on,-1"}, "*init", "ｽｲｯﾁNo.-1" + range, 8},
      {{"/off,32767"}, "*init", "ｽｲｯﾁNo.32767" + range, 8},
      {{"/off,-32768"}, "*init", "ｽｲｯﾁNo.-32768" + range, 8},
      {{"/on,127.5"}, "*init", "ｽｲｯﾁNo.128" + range, 8},
      // The range is tested before any label is looked up.
      {{"/if,128,nowhere,elsewhere"}, "*init", "ｽｲｯﾁNo.128" + range, 8},
      {{"*here", "/iff,-1,on,off"}, "*here", "ｽｲｯﾁNo.-1" + range, 9},
      // The error names the number's line, though the labels after it were read too.
      {{"/if", "128", "nowhere", "elsewhere"}, "*init", "ｽｲｯﾁNo.128" + range, 9},
      {{"/on,7", "/if,7,nowhere,off"}, "*init", "*nowhereｶﾞ ｱﾘﾏｾﾝ", 9},
      // A branch that does not jump leaves the current label as it was.
      {{"*here", "/if,7,on,//", "/on,200"}, "*here", "ｽｲｯﾁNo.200" + range, 10},
  };
  for (const ErrorCase& error : cases) {
    ScenarioRun run;
    run.WriteScript(ScriptLines(WithTargets("on", "off", error.body)));
    run.platform.HoldKeys(100, 110, {Key::Z});
    run.platform.SetDeadline(10'000);
    EXPECT_EQ(run.Run(), 1) << error.body.back();
    EXPECT_FALSE(run.platform.TimedOut()) << error.body.back();
    EXPECT_TRUE(run.platform.MessageBoxes().empty()) << error.body.back();
    EXPECT_TRUE(SameScreen(run, ReferenceScreen().Frame().ErrorScreen(error.label, error.detail),
                           "switch-error"))
        << error.body.back();
    EXPECT_EQ(run.platform.ErrorLines(),
              std::vector<std::string>{"kiv_sce.txt:" + std::to_string(error.line) +
                                       ": error: ｴﾗｰ!(" + error.label + ") " + error.detail})
        << error.body.back();
  }
}

TEST(SwitchErrors, NumbersPast16BitsAndMissingFieldsAreUncaughtFailures) {
  const std::vector<std::string> cases = {
      "/on,32768", "/off,-32769", "/if,40000,on,off", "/on",
      // "/if" reads both label fields before it tests the range: the missing one fails first.
      "/if,128,on", "/iff,-1"};
  for (const std::string& line : cases) {
    ScenarioRun run;
    run.WriteScript(ScriptLines(WithTargets("on", "off", {line})));
    run.platform.SetDeadline(10'000);
    EXPECT_NE(run.Run(), 0) << line;
    EXPECT_FALSE(run.platform.TimedOut()) << line;
    EXPECT_EQ(run.platform.MessageBoxes().size(), 1u) << line;
    // No error screen: the message frame was never drawn.
    EXPECT_NE(run.Logical(64, 56), kBlack) << line;
  }
}

}  // namespace
}  // namespace kiv::testing
