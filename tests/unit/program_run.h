#pragma once

// Runs a built program the way an author runs it from a shell, for the tests of the author
// tools' real binaries: in a folder, with no desktop named, its output through a pipe.

#include <filesystem>
#include <string>

namespace kiv::testing {

struct ProgramRun {
  std::string output;  // standard output and standard error, in order
  int status = -1;     // the exit status; -1 when the program did not exit by itself
};

// The text as one word of a shell command line.
std::string ShellQuoted(const std::string& text);

// Runs the shell command line in `folder` with no display named, so nothing opens a window
// and a report only prints.
ProgramRun RunIn(const std::filesystem::path& folder, const std::string& command);

}  // namespace kiv::testing
