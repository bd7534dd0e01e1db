#include "scenario/failures.h"
#include "scenario/module1.h"

namespace kiv::scenario {

// Placeholder until the switches land.
void Module1::SetSwitch(std::int16_t) {
  throw ScenarioFailure("/on and /off are not available yet");
}
void Module1::BranchOnSwitch() {
  throw ScenarioFailure("/if is not available yet");
}

}  // namespace kiv::scenario
