#pragma once

// The scenario script read field by field. The whole file is read when it is opened, so the
// constant rewinds of label searches cost no disk access and a script edited while it plays
// cannot change under the reader.
//
// Field rules:
// - a field ends at a comma or at a line end (CR LF, a lone LF or a lone CR); the comma or
//   line end is consumed with it, so "a,b" is two fields;
// - blanks (spaces and tabs) in front of a field are skipped, and blanks at the end of an
//   unquoted field are dropped;
// - a field that begins with a double quote ends at the next double quote and keeps its
//   commas and blanks; text between the closing quote and the next comma or line end is
//   dropped; a quote never closed on its line ends the field at the line end, so one stray
//   quote cannot swallow the rest of the script;
// - an empty line is an empty field;
// - the script has ended when nothing but blanks and line ends is left, so empty lines at the
//   end of a script never make a reader go past its end.
// No rule lets a field run over a line end, so every line starts a field: a label search can
// look for the label's bytes and read fields only on the lines where they stand.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::scenario {

class ScriptReader {
 public:
  ScriptReader() = default;
  // Reads the whole script; throws ScenarioFailure, naming the file and the reason, when it
  // cannot be opened or read, or is no regular file (a named pipe, a device, a folder).
  void Open(const std::filesystem::path& file);
  void OpenText(std::string text);  // the same rules over a text in memory
  void Close() { OpenText({}); }

  // Every byte of the script as it was read.
  std::string_view Text() const { return text_; }

  bool AtEnd() const { return position_ >= content_end_; }
  // The next field; throws ScenarioFailure when the script has ended.
  std::string ReadField() { return std::string(ReadFieldView()); }
  // The same field as a view into the script, valid until the script is closed or reopened.
  std::string_view ReadFieldView();
  void Rewind() { position_ = 0, field_start_ = kNoField; }

  // Reads from the start of the script up to and including the first field that equals
  // `label`, exactly as reading field after field would, and returns true; or returns false,
  // having read to the end of the script, when no field equals it.
  bool SeekField(std::string_view label);

  // The line on which the field read last began, counted from 1; 0 before the first read.
  // Counted only when asked (for a message), from the last place asked about, so reading
  // fields never pays for it.
  int FieldLine() const { return field_start_ == kNoField ? 0 : LineAt(field_start_); }
  // The line that holds `offset`, counted from 1, in the same way.
  int LineAt(std::size_t offset) const;
  // Where the field read last began; nothing before the first read.
  std::optional<std::size_t> FieldStart() const {
    if (field_start_ == kNoField) return std::nullopt;
    return field_start_;
  }
  // Whether the field read last ran to the end of the text, with no comma or line end after
  // it: read from the first part of a file, it may go on in the rest.
  bool FieldRanToTextEnd() const { return ran_to_text_end_; }

  // Reading without moving: the field that reading at `offset` (the start of a field, as
  // `Position` gives it) would give, and where the field after it starts. The author tools
  // name fields by these offsets, so they hold no copy of any field. Not for an offset at the
  // end (see `EndsAt`).
  struct FieldAt {
    std::string_view text;
    std::size_t next = 0;
    bool ran_to_text_end = false;
  };
  FieldAt FieldFrom(std::size_t offset) const;
  // The same field's text when where the field after it starts (`next`, as FieldFrom gave it)
  // is known already: an unquoted field then ends just before its comma or line end, found
  // without a scan of the field.
  // Inline: the author tools read every field's text this way, several times over.
  std::string_view FieldText(std::size_t offset, std::size_t next) const {
    const std::string_view text = text_;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t start = offset;
    while (start < text.size() && blank(text[start])) ++start;
    // A quoted field may hold commas: it is read as ever.
    if (start < text.size() && text[start] == '"') return FieldFrom(offset).text;
    // An unquoted field holds no comma and no line end, so one just before `next` is what
    // ended it (CR LF counted as one).
    std::size_t end = next > start ? (next < text.size() ? next : text.size()) : start;
    if (end > start) {
      const char last = text[end - 1];
      if (last == ',' || last == '\r' || last == '\n') {
        --end;
        if (last == '\n' && end > start && text[end - 1] == '\r') --end;
      }
    }
    while (end > start && blank(text[end - 1])) --end;
    return std::string_view(text.data() + start, end - start);
  }
  // Whether the script has ended for a reader standing at `offset`.
  bool EndsAt(std::size_t offset) const { return offset >= content_end_; }
  std::size_t Position() const { return position_; }

 private:
  static constexpr std::size_t kNoField = std::size_t(-1);

  // Moves back to the start of the line that holds `offset`, or to the current position when
  // that lies on the same line.
  void MoveToLineOf(std::size_t offset);

  std::string text_;
  // Just past the last byte that is neither a blank nor a line end: the script has ended for
  // a reader at or past it, known without a scan of what is left.
  std::size_t content_end_ = 0;
  std::size_t position_ = 0;
  std::size_t field_start_ = kNoField;  // where the field read last began
  bool ran_to_text_end_ = false;
  // A line already counted: the line that starts at or holds `counted_offset_`.
  mutable std::size_t counted_offset_ = 0;
  mutable int counted_line_ = 1;
};

}  // namespace kiv::scenario
