#pragma once

// What the scenario checker reports: one finding per line of the script, an error when the
// monitor would stop or the handheld could not play the scenario as written, a warning when it
// plays on but not as the author most likely meant.

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace kiv::author {

enum class Severity { Error, Warning };

struct Diagnostic {
  int line = 0;  // counted from 1
  Severity severity = Severity::Error;
  std::string text;  // UTF-8; script text in it is converted from Shift-JIS
};

class Diagnostics {
 public:
  void Error(int line, std::string text) { Add(line, Severity::Error, std::move(text)); }
  void Warning(int line, std::string text) { Add(line, Severity::Warning, std::move(text)); }
  // A finding already made for the same line is not made twice: a command reached on several
  // paths is one mistake.
  void Add(int line, Severity severity, std::string text);

  // In the order of the script's lines; findings on one line in the order they were made.
  std::vector<Diagnostic> Sorted() const;

 private:
  std::vector<Diagnostic> found_;
  std::set<std::tuple<int, Severity, std::string>> known_;
};

}  // namespace kiv::author
