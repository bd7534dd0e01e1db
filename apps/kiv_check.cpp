// The scenario checker: reports every mistake it can prove in a scenario folder, one line each,
// before anyone plays it. Run in a terminal it prints; started from a desktop with no terminal
// (double-clicked) it also shows the report in a message box.

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "author/check_command.h"
#include "platform/sdl/midi_file.h"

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

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const kiv::author::CheckRun run =
      kiv::author::RunCheckCommand(arguments, kiv::platform::MidiFileTicks);
  std::fwrite(run.report.data(), 1, run.report.size(), stdout);
  std::fflush(stdout);
  if (StartedFromDesktop() && SDL_Init(SDL_INIT_VIDEO) == 0) {
    const Uint32 icon = run.exit_status == 0 ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(icon, "kiv_check", run.report.c_str(), nullptr);
    SDL_Quit();
  }
  return run.exit_status;
}
