#include "platform/file_stamp.h"

#include <windows.h>

namespace kiv::platform {

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  // Opened for its attributes alone, sharing everything, so that the editor's save is never
  // kept waiting; through links, as the script is read.
  const HANDLE handle = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileType(handle) == FILE_TYPE_DISK &&
                     GetFileInformationByHandle(handle, &information) != 0 &&
                     !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(handle);
  if (!known) return std::nullopt;
  FileStamp stamp;
  stamp.written = (std::uint64_t(information.ftLastWriteTime.dwHighDateTime) << 32) |
                  information.ftLastWriteTime.dwLowDateTime;
  stamp.size = (std::uintmax_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  return stamp;
}

}  // namespace kiv::platform
