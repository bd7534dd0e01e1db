#include "scenario/number_rule.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "common/messages.h"
#include "common/shift_jis.h"
#include "scenario/failures.h"

namespace kiv::scenario {

namespace {

// The decimal digits, point and exponent in [first, last) as the nearest double, with
// std::from_chars' answers. The browser build's C++ library (libc++ before 17) has no
// from_chars for doubles; there the C library's correctly rounded strtod reads the same
// characters, already known to be a plain decimal number, and a result that is no longer
// finite, or 0 for a number that is not, counts as out of range as it does for from_chars.
std::from_chars_result ReadDouble(const char* first, const char* last, double& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  const std::string text(first, last);
  char* stop = nullptr;
  const double read = std::strtod(text.c_str(), &stop);
  const char* end = first + (stop - text.c_str());
  if (end == first) return {first, std::errc::invalid_argument};
  const bool mantissa_nonzero =
      std::any_of(first, std::find_if(first, end, [](char c) { return c == 'e' || c == 'E'; }),
                  [](char c) { return c >= '1' && c <= '9'; });
  if (std::isinf(read) || (read == 0 && mantissa_nonzero)) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
#else
  return std::from_chars(first, last, value);
#endif
}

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

// The field's number read in place, for the common case of a number written without blanks
// and with an "e" exponent, if any: a field of megabytes of digits is then read without a copy.
// Nothing when the number is written otherwise.
std::optional<double> NumberInPlace(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  const bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  const std::size_t digits_start = i;
  std::size_t whole_digits = 0, leading_zeros = 0, fraction_zeros = 0;
  bool significant = false;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    if (!significant && field[i] == '0') ++leading_zeros;
    significant = significant || field[i] != '0';
    ++whole_digits;
  }
  std::size_t fraction_digits = 0;
  if (i < field.size() && field[i] == '.') {
    for (++i; i < field.size() && IsDigit(field[i]); ++i) {
      if (!significant && field[i] == '0') ++fraction_zeros;
      significant = significant || field[i] != '0';
      ++fraction_digits;
    }
  }
  if (whole_digits + fraction_digits == 0) return std::nullopt;
  std::size_t end = i;
  std::int64_t exponent = 0;
  if (i < field.size() && (field[i] == 'e' || field[i] == 'E')) {
    std::size_t j = i + 1;
    const bool minus = j < field.size() && field[j] == '-';
    if (j < field.size() && (field[j] == '+' || field[j] == '-')) ++j;
    if (j < field.size() && IsDigit(field[j])) {
      for (; j < field.size() && IsDigit(field[j]); ++j) {
        exponent = std::min<std::int64_t>(exponent * 10 + (field[j] - '0'), INT64_MAX / 100);
      }
      if (minus) exponent = -exponent;
      end = j;
    }
  }
  // What follows must end the number for every reader: not a blank (skipped, so the number
  // might go on after it) nor a "d" exponent.
  if (end < field.size()) {
    const char next = field[end];
    if (next == ' ' || next == '\t' || next == 'd' || next == 'D') return std::nullopt;
    if ((next == 'e' || next == 'E') && end == i) return std::nullopt;
  }
  // Whole digits alone, fifteen at most, are an integer a double holds exactly: counted up
  // here as from_chars would read them, for the switch numbers and times most fields hold.
  if (end == i && fraction_digits == 0 && whole_digits <= 15) {
    std::int64_t whole = 0;
    // Its period, if any, stands after the digits ("12." is 12).
    for (std::size_t k = digits_start; k < digits_start + whole_digits; ++k) {
      whole = whole * 10 + (field[k] - '0');
    }
    return negative ? -double(whole) : double(whole);
  }
  double value = 0;
  const auto [stop, error] = ReadDouble(field.data() + digits_start, field.data() + end, value);
  if (stop != field.data() + end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    if (!significant) return negative ? -0.0 : 0.0;
    // Too large or too small for a double: told apart by the place of the first digit that
    // is not 0, as a power of ten.
    const std::int64_t place = whole_digits > leading_zeros
                                   ? std::int64_t(whole_digits - leading_zeros) - 1 + exponent
                                   : exponent - std::int64_t(fraction_zeros) - 1;
    value = place > 0 ? HUGE_VAL : 0.0;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

template <typename Integer>
Integer RoundedInRange(std::string_view field, int width) {
  const double value = NumberValue(field);
  // Halves go to the even neighbour: nearbyint rounds so in the default rounding mode.
  const double rounded = std::nearbyint(value);
  if (!(rounded >= double(std::numeric_limits<Integer>::min()) &&
        rounded <= double(std::numeric_limits<Integer>::max()))) {
    throw ScenarioFailure(
        TrFormat("Overflow: the number \"{1}\" does not fit in a {2}-bit number ({3} to {4}).",
                 sjis::ToUtf8Excerpt(field, sjis::kExcerptBytes), width,
                 std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
  }
  return Integer(rounded);
}

}  // namespace

bool StartsWithNumber(std::string_view field) {
  return HasNumberPrefix(field);
}

double NumberValue(std::string_view field) {
  if (const std::optional<double> value = NumberInPlace(field)) return *value;
  const std::string prefix = NumberPrefix(field);
  if (prefix.empty()) return 0.0;
  return std::strtod(prefix.c_str(), nullptr);
}

std::int16_t NumberAsInt16(std::string_view field) {
  return RoundedInRange<std::int16_t>(field, 16);
}

std::int32_t NumberAsInt32(std::string_view field) {
  return RoundedInRange<std::int32_t>(field, 32);
}

}  // namespace kiv::scenario
