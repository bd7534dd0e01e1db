#include "common/command_line.h"

// A POSIX program gets its arguments as the bytes typed, UTF-8 in the terminals it runs in,
// and prints bytes that the terminal shows as they are.

#include <algorithm>

namespace kiv {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

void PrintUtf8ToConsole() {}

}  // namespace kiv
