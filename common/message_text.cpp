#include "common/message_text.h"

#include <vector>

namespace kiv {

namespace {

bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The code point of the UTF-8 character that starts at `offset`, and its length in bytes. A
// byte that opens no complete character counts as one character of its own.
char32_t DecodeAt(std::string_view text, std::size_t offset, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  std::size_t expected = 1;
  char32_t code = lead;
  if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
    code = lead & 0x07;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
    code = lead & 0x1F;
  }
  if (offset + expected > text.size()) expected = 1;
  for (std::size_t i = 1; i < expected; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!IsContinuationByte(byte)) {
      length = 1;
      return lead;
    }
    code = code << 6 | (byte & 0x3F);
  }
  length = expected;
  return expected == 1 ? lead : code;
}

// Two columns for the characters East Asian fonts draw full-width (kana, kanji, hangul,
// full-width forms), one for the rest; half-width katakana are narrow, as their name says.
std::size_t ColumnsOf(char32_t code) {
  const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                    (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                    (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                    (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x20000 && code <= 0x3FFFD);
  return wide ? 2 : 1;
}

std::size_t ColumnsOf(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t offset = 0, length = 0; offset < text.size(); offset += length) {
    columns += ColumnsOf(DecodeAt(text, offset, length));
  }
  return columns;
}

// Japanese runs on without blanks, so a line may also break between two full-width
// characters, except before the marks that close a phrase (a small kana, a full stop, a
// closing bracket) and after those that open one, as Japanese typesetting does. A word that
// holds a path separator is a file name and stays whole.
bool NeverStartsALine(char32_t code) {
  static constexpr std::u32string_view kClosing =
      U"、。，．）」』】〕〉》！？ー・：；ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々〜";
  return kClosing.find(code) != std::u32string_view::npos;
}

bool NeverEndsALine(char32_t code) {
  static constexpr std::u32string_view kOpening = U"（「『【〔〈《";
  return kOpening.find(code) != std::u32string_view::npos;
}

// The pieces of a word between which a line may break.
std::vector<std::string_view> Pieces(std::string_view word) {
  std::vector<std::string_view> pieces;
  if (word.find_first_of("/\\") != std::string_view::npos) return {word};
  std::size_t piece_start = 0;
  char32_t before = 0;
  for (std::size_t offset = 0, length = 0; offset < word.size(); offset += length) {
    const char32_t code = DecodeAt(word, offset, length);
    if (offset > 0 && ColumnsOf(before) == 2 && ColumnsOf(code) == 2 && !NeverStartsALine(code) &&
        !NeverEndsALine(before)) {
      pieces.push_back(word.substr(piece_start, offset - piece_start));
      piece_start = offset;
    }
    before = code;
  }
  pieces.push_back(word.substr(piece_start));
  return pieces;
}

// One line of the text, without its line break, broken greedily at blanks and between
// full-width characters.
void WrapLine(std::string_view line, std::size_t max_columns, std::string& out) {
  std::size_t columns = 0;
  bool line_has_word = false;
  std::size_t position = 0;
  while (position < line.size()) {
    const std::size_t word_start = line.find_first_not_of(' ', position);
    const std::string_view gap = line.substr(position, word_start - position);
    if (word_start == std::string_view::npos) {
      out += gap;  // blanks at the end of the line, kept as they were
      return;
    }
    const std::size_t word_end = std::min(line.find(' ', word_start), line.size());
    std::string_view before_piece = gap;
    for (const std::string_view piece : Pieces(line.substr(word_start, word_end - word_start))) {
      const std::size_t piece_columns = ColumnsOf(piece);
      const std::size_t gap_columns = before_piece.size();
      if (line_has_word && columns + gap_columns + piece_columns > max_columns) {
        out += '\n';
        columns = 0;
      } else {
        out += before_piece;
        columns += gap_columns;
      }
      out += piece;
      columns += piece_columns;
      line_has_word = true;
      before_piece = {};
    }
    position = word_end;
  }
}

}  // namespace

std::string WrapMessageText(std::string_view utf8, std::size_t max_columns) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / (max_columns + 1) + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = utf8.find('\n', start);
    WrapLine(utf8.substr(start, end == std::string_view::npos ? end : end - start), max_columns,
             out);
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

}  // namespace kiv
