#include "common/app_folder.h"

#include <cstddef>
#include <string>
#include <system_error>

#include "common/utf8_path.h"

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace kiv {

namespace {

std::filesystem::path RunningProgram() {
#if defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string buffer(size, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) == 0) {
    return std::filesystem::weakly_canonical(buffer.c_str());
  }
  return {};
#elif defined(_WIN32)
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
#else
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : program;
#endif
}

}  // namespace

std::filesystem::path AppFolder() {
  auto program = RunningProgram();
  if (program.empty()) return std::filesystem::current_path();
  return program.parent_path();
}

std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view name) {
  return folder / PathFromUtf8(name);
}

}  // namespace kiv
