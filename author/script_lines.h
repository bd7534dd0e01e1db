#pragma once

// Line numbers of places in the script, found when a finding needs one. The script is not
// split into lines: the line of every 1024th byte is kept, and the rest of the way is counted,
// so asking costs a thousand bytes of counting at most and the index a 256th of the
// script. The index is made at the first question: a script with nothing to report never
// has its lines counted.

#include <cstddef>
#include <string_view>
#include <vector>

namespace kiv::author {

class ScriptLines {
 public:
  explicit ScriptLines(std::string_view text);

  // The line that holds the byte at `offset`, counted from 1 as the script reader counts:
  // CR LF, a lone LF and a lone CR each end a line.
  int LineOf(std::size_t offset) const;

 private:
  static constexpr std::size_t kStride = 1024;

  // Line ends in text_[from, to).
  int LineEndsIn(std::size_t from, std::size_t to) const;

  void Index() const;

  std::string_view text_;
  mutable std::vector<int> line_at_stride_;  // the line of byte k * kStride; empty until asked
};

}  // namespace kiv::author
