// The field reader and the number rule over any text.
//
// Properties of the reader: it reads a bounded number of fields and then reports the end
// (never reads past it); no field holds a line end; a field holding a double quote (so one
// that was not quoted) holds no comma and neither begins nor ends with a blank; field lines
// never go back and never pass the number of lines; a rewind reads the same fields again.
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

  reader.Rewind();
  const std::vector<Field> again = ReadAll(reader, text.size());
  if (again.size() != fields.size()) Violated("a rewind read another number of fields");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (again[i].text != fields[i].text || again[i].line != fields[i].line) {
      Violated("a rewind read other fields");
    }
  }
  return 0;
}
