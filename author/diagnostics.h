#pragma once

// What the scenario checker reports: one finding per line of the script, an error when the
// monitor would stop or the handheld could not play the scenario as written, a warning when it
// plays on but not as the author most likely meant.

#include <cstdint>
#include <string>
#include <unordered_set>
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
  Diagnostics();
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  void Error(int line, std::string text) { Add(line, Severity::Error, std::move(text)); }
  void Warning(int line, std::string text) { Add(line, Severity::Warning, std::move(text)); }
  // A finding already made for the same line is not made twice: a command reached on several
  // paths is one mistake.
  void Add(int line, Severity severity, std::string text);

  // In the order of the script's lines; findings on one line in the order they were made.
  // Takes the findings out.
  std::vector<Diagnostic> TakeSorted();

 private:
  // The findings made are known by their place in `found_`, so their texts are held once.
  struct SameHash {
    const std::vector<Diagnostic>* found;
    std::size_t operator()(std::uint32_t index) const;
  };
  struct SameFinding {
    const std::vector<Diagnostic>* found;
    bool operator()(std::uint32_t a, std::uint32_t b) const;
  };

  std::vector<Diagnostic> found_;
  std::unordered_set<std::uint32_t, SameHash, SameFinding> known_;
};

}  // namespace kiv::author
