#pragma once

// Ctrl+C for a program that runs until the user ends it (kiv_check --watch): while one of
// these lives, Ctrl+C (SIGINT; on Windows the console's Ctrl+C or Ctrl+Break) is noted
// instead of ending the program at once, so the program ends its own way, with its own status.
// console_interrupt_posix.cpp on Linux, console_interrupt_win32.cpp on Windows. One at a time.

#include <chrono>

namespace kiv::apps {

class ConsoleInterrupt {
 public:
  ConsoleInterrupt();
  ~ConsoleInterrupt();
  ConsoleInterrupt(const ConsoleInterrupt&) = delete;
  ConsoleInterrupt& operator=(const ConsoleInterrupt&) = delete;

  // Sleeps for `time`, or less when Ctrl+C comes; returns whether it has come (now or before).
  bool WaitFor(std::chrono::milliseconds time);
};

}  // namespace kiv::apps
