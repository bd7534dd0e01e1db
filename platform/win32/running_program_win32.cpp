#include "common/running_program.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace kiv {

std::filesystem::path RunningProgram() {
  // The name is cut short to fit a buffer that is too small, and a path may be far longer
  // than MAX_PATH where long paths are enabled: the buffer grows until the whole name fits,
  // up to the longest path the system has.
  constexpr std::size_t kLongestPath = 32768;
  for (std::size_t size = MAX_PATH;; size *= 2) {
    std::wstring buffer(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    if (size >= kLongestPath) return {};
  }
}

}  // namespace kiv
