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

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::scenario {

class ScriptReader {
 public:
  ScriptReader() = default;
  // Reads the whole script; throws ScenarioFailure when it cannot be opened or read.
  void Open(const std::filesystem::path& file);
  void OpenText(std::string text);  // the same rules over a text in memory
  void Close() { text_.clear(), position_ = 0; }

  bool AtEnd() const;
  // The next field; throws ScenarioFailure when the script has ended.
  std::string ReadField();
  void Rewind() { position_ = 0, line_ = 1, field_line_ = 0; }

  // The line on which the field read last began, counted from 1; 0 before the first read.
  int FieldLine() const { return field_line_; }
  // Whether the field read last ran to the end of the text, with no comma or line end after
  // it: read from the first part of a file, it may go on in the rest.
  bool FieldRanToTextEnd() const { return ran_to_text_end_; }

 private:
  void SkipBlanks();
  void SkipLineEnd();  // at a line end: past CR LF, LF or CR

  std::string text_;
  std::size_t position_ = 0;
  int line_ = 1;
  int field_line_ = 0;
  bool ran_to_text_end_ = false;
};

}  // namespace kiv::scenario
