#include "scenario/failures.h"
#include "scenario/module1.h"

namespace kiv::scenario {

// Placeholder until the menu lands.
void Module1::SelectMenu() {
  throw ScenarioFailure("/sel is not available yet");
}

}  // namespace kiv::scenario
