#include "scenario/failures.h"
#include "scenario/module1.h"

namespace kiv::scenario {

// Placeholder until saving lands.
void Module1::SaveData() {
  throw ScenarioFailure("saving is not available yet");
}
void Module1::LoadData() {
  throw ScenarioFailure("loading is not available yet");
}

}  // namespace kiv::scenario
