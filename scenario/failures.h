#pragma once

#include <stdexcept>
#include <string>

namespace kiv::scenario {

// Thrown by Shutdown to end the run: it unwinds to the monitor's start, closing every file on
// the way. It is deliberately no std::exception, so no failure handler can catch it.
struct ShutdownRequest {
  int exit_status = 0;  // non-zero when the run ends on a failure it has already shown
};

// A failure of the scenario that no procedure handles; the monitor shows it in a message box
// and ends with a non-zero status.
class ScenarioFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kiv::scenario
