#include <array>
#include <cstdint>
#include <string>

#include "scenario/module1.h"
#include "scenario/number_rule.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

// "/if" and "/iff" take "//" for a branch that does not jump.
constexpr std::string_view kNoJump = "*//";

bool IsSwitchNumber(std::int16_t number) {
  return number >= 0 && number < 128;
}

// "switch number n is out of range"; the number in plain decimal with an ASCII minus sign.
std::string OutOfRange(std::int16_t number) {
  return texts::Sjis("ｽｲｯﾁNo.") + std::to_string(number) + texts::Sjis("ﾊ ﾊﾝｲｶﾞｲﾃﾞｽ");
}

}  // namespace

void Module1::DoOn() {
  SetSwitch(1);
}

void Module1::DoOff() {
  SetSwitch(0);
}

void Module1::SetSwitch(std::int16_t value) {
  ReadField();
  const std::int16_t number = NumberAsInt16(current_line_);
  if (!IsSwitchNumber(number)) {
    error_detail_ = OutOfRange(number);
    ShowScenarioError();
  }
  SetSwitchTold(std::size_t(number), std::uint8_t(value));
}

void Module1::SetSwitchTold(std::size_t number, std::uint8_t value) {
  const bool changes = switches_[number] != value;
  switches_[number] = value;
  if (changes && observer_) observer_->SwitchChanged(*this, int(number), value);
}

void Module1::BranchOnSwitch() {
  ReadField();
  const std::int16_t number = NumberAsInt16(current_line_);
  // Where the number stands, counted as a line only for an error: counting costs a scan.
  const std::size_t number_at = scenario_file_.FieldStart().value_or(0);
  // Indexed by the switch's value: entry 1 is the label for "on", entry 0 for "off".
  std::array<std::string, 2> labels;
  ReadField();
  labels[1] = "*" + current_line_;
  ReadField();
  labels[0] = "*" + current_line_;
  // The range is tested only once all three fields are read.
  if (!IsSwitchNumber(number)) {
    error_detail_ = OutOfRange(number);
    ShowScenarioErrorFor(scenario_file_.LineAt(number_at));  // the number's line, not a label's
  }
  // Only the selected label is looked up, so a missing label on the other branch goes unnoticed.
  const std::string& target = labels[switches_[std::size_t(number)] == 1 ? 1 : 0];
  if (target != kNoJump) JumpToLabel(target);
}

}  // namespace kiv::scenario
