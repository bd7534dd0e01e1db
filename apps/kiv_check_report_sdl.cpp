#include "kiv_check_report.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kiv::apps {

namespace {

// Started from a desktop rather than a terminal: standard output is no terminal, a display is
// named, and the program has no controlling terminal (so a pipe typed in a terminal still
// prints only).
bool StartedFromDesktop() {
  if (isatty(STDOUT_FILENO)) return false;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return false;
  const int terminal = open("/dev/tty", O_RDONLY | O_NOCTTY);
  if (terminal >= 0) close(terminal);
  return terminal < 0;
}

}  // namespace

void DeliverCheckReport(const std::string& report_utf8, bool clean) {
  std::fwrite(report_utf8.data(), 1, report_utf8.size(), stdout);
  std::fflush(stdout);
  if (StartedFromDesktop() && SDL_Init(SDL_INIT_VIDEO) == 0) {
    const Uint32 icon = clean ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(icon, "kiv_check", report_utf8.c_str(), nullptr);
    SDL_Quit();
  }
}

}  // namespace kiv::apps
