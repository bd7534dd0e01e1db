#include "scenario/script_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/messages.h"
#include "common/utf8_path.h"
#include "platform/file_read.h"
#include "scenario/failures.h"

namespace kiv::scenario {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// The offset of the first byte at or after `from` that is one of the three, or the text's
// size. Eight bytes are tested at a time: a field is read at the speed of a memory scan,
// which is what lets every jump read the script from its start.
template <char A, char B, char C>
std::size_t FindFirstOf(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  // Marks the bytes of `word` that equal `byte`; the lowest mark is always a true one.
  const auto marks = [](std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kOnes * byte);
    return (x - kOnes) & ~x & kHighs;
  };
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      const std::uint64_t found = marks(word, A) | marks(word, B) | marks(word, C);
      if (found != 0) return i + std::size_t(std::countr_zero(found) / 8);
    }
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == A || c == B || c == C) return i;
  }
  return text.size();
}

// Line ends in text[from, to): CR LF counts once, and so do a lone CR and a lone LF.
int CountLineEnds(std::string_view text, std::size_t from, std::size_t to) {
  int count = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '\n') {
      ++count;
    } else if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) {
      ++count;
    }
  }
  return count;
}

// The offset of the first occurrence of `label` at or after `from`, or npos.
std::size_t FindLabelBytes(std::string_view text, std::string_view label, std::size_t from) {
  const char first = label.front();
  while (from + label.size() <= text.size()) {
    const void* hit = std::memchr(text.data() + from, first, text.size() - from - label.size() + 1);
    if (hit == nullptr) return std::string_view::npos;
    const std::size_t offset = std::size_t(static_cast<const char*>(hit) - text.data());
    if (text.compare(offset, label.size(), label) == 0) return offset;
    from = offset + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void ScriptReader::Open(const std::filesystem::path& file) {
  std::string text;
  try {
    text = platform::ReadFileContents(file);
  } catch (const platform::FileReadError& failure) {
    const bool opening = failure.step() == platform::FileReadError::Step::Open;
    throw ScenarioFailure(
        opening
            ? TrFormat("The script {1} cannot be opened: {2}", Utf8FromPath(file), failure.reason())
            : TrFormat("The script {1} cannot be read: {2}", Utf8FromPath(file), failure.reason()));
  }
  OpenText(std::move(text));
}

void ScriptReader::OpenText(std::string text) {
  text_ = std::move(text);
  content_end_ = text_.size();
  while (content_end_ > 0 &&
         (IsBlank(text_[content_end_ - 1]) || IsLineEnd(text_[content_end_ - 1]))) {
    --content_end_;
  }
  counted_offset_ = 0, counted_line_ = 1;
  Rewind();
}

int ScriptReader::LineAt(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  if (offset < counted_offset_) counted_offset_ = 0, counted_line_ = 1;
  counted_line_ += CountLineEnds(text_, counted_offset_, offset);
  counted_offset_ = offset;
  return counted_line_;
}

std::string_view ScriptReader::ReadFieldView() {
  if (AtEnd()) {
    throw ScenarioFailure(std::string(
        Tr("The script ends where a command still needs a field: a field was read after the end "
           "of the script.")));
  }
  while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
  field_start_ = position_;
  const FieldAt field = FieldFrom(position_);
  ran_to_text_end_ = field.ran_to_text_end;
  position_ = field.next;
  return field.text;
}

ScriptReader::FieldAt ScriptReader::FieldFrom(std::size_t offset) const {
  const std::string_view text = text_;
  std::size_t at = offset;
  while (at < text.size() && IsBlank(text[at])) ++at;
  std::string_view field;

  if (at < text.size() && text[at] == '"') {
    const std::size_t start = at + 1;
    const std::size_t close = FindFirstOf<'"', '\r', '\n'>(text, start);
    field = text.substr(start, close - start);
    at = close;
    if (at < text.size() && text[at] == '"') ++at;
    // Whatever stands between the closing quote and the field's end is dropped.
    at = FindFirstOf<',', '\r', '\n'>(text, at);
  } else {
    const std::size_t start = at;
    at = FindFirstOf<',', '\r', '\n'>(text, start);
    std::size_t end = at;
    while (end > start && IsBlank(text[end - 1])) --end;
    field = text.substr(start, end - start);
  }

  const bool ran_to_text_end = at >= text.size();
  if (!ran_to_text_end) {
    if (text[at] == ',') {
      ++at;
    } else {
      // Past CR LF, LF or CR.
      if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
      ++at;
    }
  }
  return {field, at, ran_to_text_end};
}

void ScriptReader::MoveToLineOf(std::size_t offset) {
  std::size_t line_start = offset;
  while (line_start > position_ && !IsLineEnd(text_[line_start - 1])) --line_start;
  position_ = line_start;
}

bool ScriptReader::SeekField(std::string_view label) {
  Rewind();
  if (label.empty()) {
    // Only an empty field can match, and that takes reading field by field.
    while (!AtEnd()) {
      if (ReadFieldView().empty()) return true;
    }
    return false;
  }
  // A matching field is the label's bytes somewhere in the script; the fields of the line
  // where they stand say whether they are a field of their own. Labels begin with "*", which
  // is rare elsewhere in a script, so the search is for that byte, at the speed of memchr.
  const std::string_view text = text_;
  std::size_t from = 0;
  for (;;) {
    const std::size_t offset = FindLabelBytes(text, label, from);
    if (offset == std::string_view::npos) break;
    if (offset >= position_) {
      MoveToLineOf(offset);
      // The fields of that line, up to the one that ends past the hit.
      while (!AtEnd()) {
        if (ReadFieldView() == label) return true;
        const bool line_ended = IsLineEnd(text_[position_ - 1]);
        if (line_ended || position_ > offset) break;
      }
      if (AtEnd()) break;
    }
    from = offset + 1;
  }
  position_ = text_.size();
  return false;
}

}  // namespace kiv::scenario
