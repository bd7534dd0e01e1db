/*
 * Turns a byte offset into a line number by counting line ends onward from the nearest earlier
 * indexed stride.
 */
#include "author/script_lines.h"

#include <algorithm>

namespace kiv::author {

ScriptLines::ScriptLines(std::string_view text) : text_(text) {}

void ScriptLines::Index() const {
  line_at_stride_.reserve(text_.size() / kStride + 1);
  int line = 1;
  // The `<=` gives a 2048-byte text a third entry, which LineOf reads for offset 2048.
  for (std::size_t from = 0; from <= text_.size(); from += kStride) {
    line_at_stride_.push_back(line);
    line += LineEndsIn(from, std::min(from + kStride, text_.size()));
  }
}

int ScriptLines::LineEndsIn(std::size_t from, std::size_t to) const {
  int count = 0;
  for (std::size_t i = from; i < to; ++i) {
    // Looks past `to`, so a CR LF split across two strides counts once, at its LF.
    const char c = text_[i];
    // A CR counts unless an LF follows it, which then counts for both.
    count += int(c == '\n') + int(c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'));
  }
  return count;
}

int ScriptLines::LineOf(std::size_t offset) const {
  if (line_at_stride_.empty()) Index();
  offset = std::min(offset, text_.size());
  const std::size_t stride = offset / kStride;
  return line_at_stride_[stride] + LineEndsIn(stride * kStride, offset);
}

}  // namespace kiv::author
