#include "common/app_folder.h"

#include <string>
#include <system_error>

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
  std::wstring buffer(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
  buffer.resize(length);
  return buffer;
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
  return folder / std::filesystem::path(std::string(name));
}

}  // namespace kiv
