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

// The field's characters with its blanks skipped: they are skipped wherever they stand.
class NonBlanks {
 public:
  explicit NonBlanks(std::string_view text) : text_(text) { Skip(); }
  bool At(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool AtDigit() const { return at_ < text_.size() && IsDigit(text_[at_]); }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Next() {
    ++at_;
    Skip();
  }

 private:
  void Skip() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

// The longest start of the field, blanks skipped, in the decimal number form, with a "d"
// exponent written as "e"; "" when it has none. Built straight from the field, so a field of
// any length is copied at most once.
std::string NumberPrefix(std::string_view field) {
  NonBlanks in(field);
  std::string prefix;
  prefix.reserve(field.size());
  const auto take = [&] {
    prefix.push_back(in.Peek());
    in.Next();
  };
  if (in.At('+') || in.At('-')) take();
  std::size_t digits = 0;
  while (in.AtDigit()) take(), ++digits;
  if (in.At('.')) {
    take();
    while (in.AtDigit()) take(), ++digits;
  }
  if (digits == 0) return "";
  const char mark = in.Peek();
  if (mark == 'e' || mark == 'E' || mark == 'd' || mark == 'D') {
    // An exponent counts only with a digit in it.
    NonBlanks look = in;
    look.Next();
    std::string exponent = "e";
    if (look.At('+') || look.At('-')) exponent.push_back(look.Peek()), look.Next();
    if (look.AtDigit()) {
      while (look.AtDigit()) exponent.push_back(look.Peek()), look.Next();
      prefix += exponent;
    }
  }
  return prefix;
}

// Whether the field, blanks skipped, starts with a digit, or a sign or a period and then one.
bool HasNumberPrefix(std::string_view field) {
  NonBlanks in(field);
  if (in.At('+') || in.At('-')) in.Next();
  if (in.AtDigit()) return true;
  if (!in.At('.')) return false;
  in.Next();
  return in.AtDigit();
}

template <typename Integer>
Integer RoundedInRange(std::string_view field, const char* width) {
  const double value = NumberValue(field);
  // Halves go to the even neighbour: nearbyint rounds so in the default rounding mode.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= double(std::numeric_limits<Integer>::min()) &&
        rounded <= double(std::numeric_limits<Integer>::max()))) {
    throw ScenarioFailure("Overflow: the number \"" +
                          sjis::ToUtf8Excerpt(field, sjis::kExcerptBytes) +
                          "\" does not fit in a " + width + " number (" +
                          std::to_string(std::numeric_limits<Integer>::min()) + " to " +
                          std::to_string(std::numeric_limits<Integer>::max()) + ").");
  }
  return Integer(rounded);
}

}  // namespace

bool StartsWithNumber(std::string_view field) {
  return HasNumberPrefix(field);
}

double NumberValue(std::string_view field) {
  const std::string prefix = NumberPrefix(field);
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
