// The field reader and the number rule over any text.
//
// Properties of the reader: it reads a bounded number of fields and then reports the end
// (never reads past it); no field holds a line end; a field holding a double quote (so one
// that was not quoted) holds no comma and neither begins nor ends with a blank; field lines
// never go back and never pass the number of lines; a rewind reads the same fields again, and
// lines asked for only now and then are the same; a label search stops where reading field
// after field first meets the label.
// Properties of the number rule, for every field: blanks anywhere do not change the value;
// a rounded number either is refused as too large or lies within one half of the value, and
// a value that fits in 16 bits fits in 32 bits the same.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "scenario/failures.h"
#include "scenario/number_rule.h"
#include "scenario/script_reader.h"

namespace {

using kiv::fuzz::Violated;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

struct Field {
  std::string text;
  int line;
};

std::vector<Field> ReadAll(kiv::scenario::ScriptReader& reader, std::size_t text_size) {
  std::vector<Field> fields;
  while (!reader.AtEnd()) {
    fields.push_back({reader.ReadField(), reader.FieldLine()});
    // A field is read only while something but blanks and line ends is left, and each read
    // takes at least one byte, so there are never more fields than bytes.
    if (fields.size() > text_size) Violated("the reader reads more fields than bytes");
  }
  try {
    reader.ReadField();
    Violated("a field was read after the end of the script");
  } catch (const kiv::scenario::ScenarioFailure&) {
  }
  return fields;
}

// Only a quoted field can hold a comma or blanks at its ends, and a quoted field holds no
// double quote; so a field with a double quote was not quoted and has none of those.
void CheckField(const std::string& field) {
  if (field.find_first_of("\r\n") != std::string::npos) Violated("a field holds a line end");
  if (field.find('"') == std::string::npos) return;
  if (field.front() == '"') Violated("an unquoted field begins with a double quote");
  if (field.find(',') != std::string::npos) Violated("an unquoted field holds a comma");
  if (IsBlank(field.front()) || IsBlank(field.back())) {
    Violated("an unquoted field keeps a blank at an end");
  }
}

std::int32_t Rounded32OrRefused(std::string_view field, bool& refused) {
  refused = false;
  try {
    return kiv::scenario::NumberAsInt32(field);
  } catch (const kiv::scenario::ScenarioFailure&) {
    refused = true;
    return 0;
  }
}

void CheckNumberRule(std::string_view field) {
  const double value = kiv::scenario::NumberValue(field);
  std::string without_blanks;
  for (char c : field) {
    if (!IsBlank(c)) without_blanks.push_back(c);
  }
  const double compact = kiv::scenario::NumberValue(without_blanks);
  if (!(value == compact || (std::isnan(value) && std::isnan(compact)))) {
    Violated("blanks changed a number's value");
  }

  bool refused32 = false;
  const std::int32_t rounded32 = Rounded32OrRefused(field, refused32);
  if (!refused32 && !(std::fabs(double(rounded32) - value) <= 0.5)) {
    Violated("a 32-bit number is not the value rounded");
  }
  try {
    const std::int16_t rounded16 = kiv::scenario::NumberAsInt16(field);
    if (refused32 || rounded16 != rounded32) Violated("16 and 32 bits round a number apart");
  } catch (const kiv::scenario::ScenarioFailure&) {
    if (!refused32 && rounded32 >= INT16_MIN && rounded32 <= INT16_MAX) {
      Violated("a number that fits in 16 bits was refused");
    }
  }
}

// Label searches: a seek, from wherever the reader stands, stops at the first field that
// equals the label, exactly where reading field after field would (the same line, the same
// field after it), and a label that no field equals leaves the reader at the end.
void CheckSeeks(kiv::scenario::ScriptReader& reader, const std::vector<Field>& fields) {
  constexpr std::size_t kMaxLabels = 12;
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < fields.size() && labels.size() < kMaxLabels; ++i) {
    labels.push_back(fields[i].text);
    // A label that stands in the script only as a part of a field, or not at all.
    if (fields[i].text.size() > 1) labels.push_back(fields[i].text.substr(1));
  }
  for (const std::string& label : labels) {
    std::size_t first = 0;
    while (first < fields.size() && fields[first].text != label) ++first;
    const bool found = reader.SeekField(label);
    if (found != (first < fields.size())) Violated("a seek found a label reading would not");
    if (!found) {
      if (!reader.AtEnd()) Violated("a seek that found nothing did not end at the end");
      continue;
    }
    if (reader.FieldLine() != fields[first].line) Violated("a seek stopped on another line");
    if (first + 1 < fields.size()) {
      if (reader.ReadField() != fields[first + 1].text) Violated("a seek stopped elsewhere");
    } else if (!reader.AtEnd()) {
      Violated("a seek for the last field did not stop at the end");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(kiv::fuzz::AsText(data, size));
  kiv::scenario::ScriptReader reader;
  reader.OpenText(text);
  const std::vector<Field> fields = ReadAll(reader, text.size());

  const int lines = 1 + int(std::count(text.begin(), text.end(), '\n')) +
                    int(std::count(text.begin(), text.end(), '\r'));
  int previous_line = 1;
  for (const Field& field : fields) {
    CheckField(field.text);
    if (field.line < previous_line || field.line > lines) Violated("a field line is out of order");
    previous_line = field.line;
    CheckNumberRule(field.text);
  }

  CheckSeeks(reader, fields);

  // Read again after a rewind, asking for the line only now and then: lines are counted
  // lazily, from the last place asked about.
  reader.Rewind();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (reader.AtEnd() || reader.ReadField() != fields[i].text) {
      Violated("a rewind read other fields");
    }
    if (i % 3 == 2 && reader.FieldLine() != fields[i].line) Violated("a line counted apart");
  }
  if (!reader.AtEnd()) Violated("a rewind read more fields");
  return 0;
}
