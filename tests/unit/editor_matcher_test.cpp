// The README's VS Code problem matcher, taken from the README itself, against the lines of a
// real kiv_check report: every finding gives its file, line, severity and text; the count
// and the watch's separating line give none, and they begin and end a watch's report.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "author/check_watch.h"
#include "program_run.h"
#include "scenario_harness.h"
#include "temp_folder.h"

namespace kiv::testing {
namespace {

// The JSON string values of `key` in the README, unescaped.
std::vector<std::string> ReadmeValues(const std::string& key) {
  std::ifstream file(KIV_README_PATH);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> values;
  const std::regex entry("\"" + key + "\": \"((?:[^\"\\\\]|\\\\.)*)\"");
  const std::string readme = text.str();
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), entry);
       it != std::sregex_iterator(); ++it) {
    std::string value;
    const std::string raw = (*it)[1];
    for (std::size_t i = 0; i < raw.size(); ++i) value += raw[i] == '\\' ? raw[++i] : raw[i];
    values.push_back(value);
  }
  return values;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EditorMatcher, TheReadmesPatternTakesEveryFindingOfARealReportAndNothingElse) {
  const std::vector<std::string> patterns = ReadmeValues("regexp");
  ASSERT_EQ(patterns.size(), 2u);  // the build task's and the watch's
  EXPECT_EQ(patterns[0], patterns[1]);
  const std::regex finding(patterns[0]);

  TempFolder folder;
  // The second label quotes what looks like a finding of its own: the file and the line are
  // still the finding's.
  folder.Write("kiv_sce.txt", ScriptLines({"*init", "/fill", "7", "/go", "x:5: error: y"}));
  const ProgramRun run = RunIn(folder.path(), ShellQuoted(KIV_CHECK_PATH));
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 3u) << run.output;

  struct Expected {
    std::string file, line, severity, message;
  };
  const Expected expected[] = {
      {"kiv_sce.txt", "3", "warning", "colour 7 is outside 0-3 and is taken as 0, white (/fill)"},
      {"kiv_sce.txt", "5", "error", "label \"*x:5: error: y\" is missing (the jump of /go)"},
  };
  for (std::size_t i = 0; i < 2; ++i) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[i], match, finding)) << lines[i];
    EXPECT_EQ(match[1], expected[i].file);
    EXPECT_EQ(match[2], expected[i].line);
    EXPECT_EQ(match[3], expected[i].severity);
    EXPECT_EQ(match[4], expected[i].message);
  }

  const std::string separator = author::WatchSeparator("kiv_sce.txt");
  const std::string separator_line = separator.substr(0, separator.size() - 1);
  EXPECT_FALSE(std::regex_match(lines[2], finding)) << lines[2];
  EXPECT_FALSE(std::regex_match(separator_line, finding));

  const std::vector<std::string> begins = ReadmeValues("beginsPattern");
  const std::vector<std::string> ends = ReadmeValues("endsPattern");
  ASSERT_EQ(begins.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(std::regex_search(separator_line, std::regex(begins[0])));
  EXPECT_TRUE(std::regex_search(lines[2], std::regex(ends[0])));
  for (const std::string count :
       {"0 errors, 0 warnings", "1 error, 1 warning", "12 errors, 3 warnings"}) {
    EXPECT_TRUE(std::regex_search(count, std::regex(ends[0]))) << count;
  }
  EXPECT_FALSE(std::regex_search(lines[0], std::regex(ends[0])));
}

}  // namespace
}  // namespace kiv::testing
