#include "platform/posix/started_from_desktop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kiv::apps {

namespace {

// A display is named when its variable holds a name: an empty DISPLAY is no display, and asking
// the video system to open one would only print the library's complaints about it.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Output that is read: a terminal, a pipe (a build script, `| less`) or a file (`> log`). A
// launcher that starts a program from the desktop leaves its output on /dev/null or hands it
// to the session's log over a socket, which nobody watches.
bool IsRead(int descriptor) {
  if (isatty(descriptor)) return true;
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return false;  // closed: nobody reads it
  return S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode);
}

bool HasControllingTerminal() {
  const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) return false;
  close(terminal);
  return true;
}

}  // namespace

bool StartedFromDesktop() {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return false;
  if (IsRead(STDOUT_FILENO) || IsRead(STDERR_FILENO)) return false;
  // A program started in the background of a terminal (`kiv_check &> /dev/null &`) still
  // belongs to the person at that terminal.
  return !HasControllingTerminal();
}

}  // namespace kiv::apps
