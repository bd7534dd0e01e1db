#include "apps/console_interrupt.h"

// SIGINT is caught without SA_RESTART, so that it cuts the sleep short: the program ends as
// soon as the author presses Ctrl+C, not at its next look.

#include <signal.h>
#include <time.h>

#include <cerrno>

namespace kiv::apps {

namespace {

// What a signal handler may set: the one flag of the run's one ConsoleInterrupt.
volatile sig_atomic_t interrupted = 0;
struct sigaction previous {};

extern "C" void NoteInterrupt(int) {
  interrupted = 1;
}

}  // namespace

ConsoleInterrupt::ConsoleInterrupt() {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, &previous);
}

ConsoleInterrupt::~ConsoleInterrupt() {
  sigaction(SIGINT, &previous, nullptr);
}

bool ConsoleInterrupt::WaitFor(std::chrono::milliseconds time) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
  timespec left{static_cast<time_t>(seconds.count()),
                static_cast<long>(std::chrono::nanoseconds(time - seconds).count())};
  while (interrupted == 0 && nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  return interrupted != 0;
}

}  // namespace kiv::apps
