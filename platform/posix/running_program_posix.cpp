/*
 * Reads the /proc link to the running executable; an empty path means that failed.
 */
#include "common/running_program.h"

#include <system_error>

namespace kiv {

std::filesystem::path RunningProgram() {
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : program;
}

}  // namespace kiv
