#include "scenario/number_rule.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/shift_jis.h"
#include "scenario/failures.h"

namespace kiv::scenario {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The longest prefix of `text` in the decimal number form; "" when it has none.
std::string NumberPrefix(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return "";
  std::size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  std::string prefix = text.substr(0, end);
  for (char& c : prefix) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return prefix;
}

template <typename Integer>
Integer RoundedInRange(std::string_view field, const char* width) {
  const double value = NumberValue(field);
  // Halves go to the even neighbour: nearbyint rounds so in the default rounding mode.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= double(std::numeric_limits<Integer>::min()) &&
        rounded <= double(std::numeric_limits<Integer>::max()))) {
    throw ScenarioFailure("Overflow: the number \"" + sjis::ToUtf8(field) +
                          "\" does not fit in a " + width + " number (" +
                          std::to_string(std::numeric_limits<Integer>::min()) + " to " +
                          std::to_string(std::numeric_limits<Integer>::max()) + ").");
  }
  return Integer(rounded);
}

// The field without its blanks: they are skipped wherever they stand.
std::string WithoutBlanks(std::string_view field) {
  std::string compact;
  for (char c : field) {
    if (c != ' ' && c != '\t') compact.push_back(c);
  }
  return compact;
}

}  // namespace

bool StartsWithNumber(std::string_view field) {
  return !NumberPrefix(WithoutBlanks(field)).empty();
}

double NumberValue(std::string_view field) {
  const std::string prefix = NumberPrefix(WithoutBlanks(field));
  if (prefix.empty()) return 0.0;
  return std::strtod(prefix.c_str(), nullptr);
}

std::int16_t NumberAsInt16(std::string_view field) {
  return RoundedInRange<std::int16_t>(field, "16-bit");
}

std::int32_t NumberAsInt32(std::string_view field) {
  return RoundedInRange<std::int32_t>(field, "32-bit");
}

}  // namespace kiv::scenario
