#include "scenario/failures.h"
#include "scenario/module1.h"

namespace kiv::scenario {

// Placeholder until the message window lands.
int Module1::MessageWindow() {
  throw ScenarioFailure("/msg is not available yet");
}

}  // namespace kiv::scenario
