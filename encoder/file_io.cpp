#include "encoder/file_io.h"

#include <system_error>

#include "common/utf8_path.h"

namespace kiv::encoder {

FileHandle OpenFile(const std::filesystem::path& path, const char* mode) {
#if defined(_WIN32)
  // Wide names, so a folder outside the ANSI code page still opens.
  const std::string narrow(mode);
  return FileHandle(_wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str()));
#else
  return FileHandle(std::fopen(path.c_str(), mode));
#endif
}

std::string SystemErrorText(int error_number) {
  if (error_number == 0) return "unknown system error";
  return std::generic_category().message(error_number);
}

std::string DisplayName(const std::filesystem::path& path) {
  return Utf8FromPath(path.filename());
}

}  // namespace kiv::encoder
