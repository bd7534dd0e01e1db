/*
 * Checks how script number text becomes a 32-bit or 16-bit integer. One table of fields runs
 * through NumberAsInt32, and through NumberAsInt16 too where the expected value fits 16 bits, so
 * both widths share the same reading and rounding rules. Fields whose value does not fit must
 * throw ScenarioFailure instead of wrapping.
 */
#include "scenario/number_rule.h"

#include <gtest/gtest.h>

#include "scenario/failures.h"

namespace kiv::scenario {
namespace {

struct NumberCase {
  const char* field;
  std::int32_t value;
};

class NumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRule, ReadsTheNumberAtTheStartAndRoundsHalvesToEven) {
  EXPECT_EQ(NumberAsInt32(GetParam().field), GetParam().value) << GetParam().field;
  if (GetParam().value >= -32768 && GetParam().value <= 32767) {
    EXPECT_EQ(NumberAsInt16(GetParam().field), GetParam().value) << GetParam().field;
  }
}

// Blanks and tabs are skipped even between digits ("1 2 3" is 123), and reading stops at the first
// character that cannot continue the number, so "1.2.3" reads 1.2 and gives 1. With no number at
// the start the result is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberRule,
    ::testing::Values(
        NumberCase{"3", 3}, NumberCase{"+7", 7}, NumberCase{"-12", -12}, NumberCase{"1.4", 1},
        NumberCase{"1.5", 2}, NumberCase{"2.5", 2}, NumberCase{"3.5", 4}, NumberCase{"-2.5", -2},
        NumberCase{"-0.5", 0}, NumberCase{".5", 0}, NumberCase{"0.51", 1}, NumberCase{"1e3", 1000},
        NumberCase{"2.5E1", 25}, NumberCase{"15e-1", 2}, NumberCase{"1d2", 100},
        NumberCase{"1e", 1}, NumberCase{"1 2 3", 123}, NumberCase{" - 4", -4},
        NumberCase{"\t5\t", 5}, NumberCase{"12abc", 12}, NumberCase{"abc", 0}, NumberCase{"", 0},
        NumberCase{"-", 0}, NumberCase{".", 0}, NumberCase{"&H10", 0}, NumberCase{"1.2.3", 1},
        NumberCase{"32767.4", 32767}, NumberCase{"12.", 12}, NumberCase{"7.x", 7},
        NumberCase{"-3.", -3}, NumberCase{"007", 7}, NumberCase{"-32768", -32768},
        NumberCase{"2147483647", 2147483647}, NumberCase{"-2147483648", -2147483647 - 1}));

TEST(NumberRule, ValuesOutsideTheWidthFail) {
  // The range is checked after rounding: 32767.5 goes to the even 32768 and fails, while 32767.4
  // in the table still gives 32767.
  for (const char* field : {"32768", "-32769", "32767.5", "1e5", "1e999", "-1e999"}) {
    EXPECT_THROW(NumberAsInt16(field), ScenarioFailure) << field;
  }
  for (const char* field : {"2147483648", "-2147483649", "2147483647.5", "1e10"}) {
    EXPECT_THROW(NumberAsInt32(field), ScenarioFailure) << field;
  }
  EXPECT_EQ(NumberAsInt16("-32768.5"), -32768);  // the half goes to the even neighbour
}

}  // namespace
}  // namespace kiv::scenario
