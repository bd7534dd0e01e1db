#pragma once

// Numbers in script fields: the decimal number at the start of the field (an optional sign,
// digits, an optional fraction after a period and an optional exponent), blanks anywhere in
// the field skipped, text after the number ignored, 0 when the field begins with no number.
// Only the decimal form is a number; "&H10" and the like give 0. The value is then rounded to
// a whole number with halves going to the even neighbour.

#include <cstdint>
#include <string_view>

namespace kiv::scenario {

// Whether the field begins with a number; a field that does not gives 0.
bool StartsWithNumber(std::string_view field);

// The number at the start of the field, before rounding.
double NumberValue(std::string_view field);

// The number rounded to a whole number in the range of the type; throws ScenarioFailure when
// it does not fit.
std::int16_t NumberAsInt16(std::string_view field);
std::int32_t NumberAsInt32(std::string_view field);

}  // namespace kiv::scenario
