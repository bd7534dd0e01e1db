/*
 * Builds one quoted shell line that enters the folder and runs the command, then reads its pipe to
 * the end before pclose collects the exit status.
 */
#include "program_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace kiv::testing {

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // A quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ProgramRun RunIn(const std::filesystem::path& folder, const std::string& command) {
  const std::string line = "cd " + ShellQuoted(folder.string()) +
                           " && env -u DISPLAY -u WAYLAND_DISPLAY " + command + " 2>&1";
  ProgramRun run;
  std::FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace kiv::testing
