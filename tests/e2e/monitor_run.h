#pragma once

// The real monitor as an author keeps it (a copy of the program in the scenario's folder) on a
// private X display, and what the headless backend shows for the same script, to compare with.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {

inline constexpr const char* kMonitorTitle = "Orvane Duvix Monitor";

class MonitorRun {
 public:
  explicit MonitorRun(XvfbDisplay& display);

  // Starts the monitor and finds its window; what it prints goes to `output_file`, by default
  // output.txt in its folder.
  void Start(std::map<std::string, std::string> extra_env = {},
             const std::filesystem::path& output_file = {});

  // The window's pixels once they have stopped changing.
  Screenshot SettledCapture();

  testing::TempFolder folder;
  std::vector<std::string> arguments;  // given after the program's name
  std::unique_ptr<Process> process;
  unsigned long window = 0;

 private:
  XvfbDisplay& display_;
};

// What the headless backend shows for the same scenario once its run has come to rest; the
// pictures of `files_from` are copied beside the script.
std::vector<platform::Pixel> HeadlessFrame(const std::string& script,
                                           const std::filesystem::path& files_from = {});

}  // namespace kiv::e2e
