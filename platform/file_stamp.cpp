/*
 * Checks the kind, then asks for time and size through error codes, so a file that vanishes
 * between the calls gives nothing instead of an exception.
 */
#include "platform/file_stamp.h"

#include <system_error>

namespace kiv::platform {

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  std::error_code failure;
  if (!std::filesystem::is_regular_file(file, failure) || failure) return std::nullopt;
  FileStamp stamp;
  stamp.written = std::filesystem::last_write_time(file, failure);
  if (failure) return std::nullopt;
  stamp.size = std::filesystem::file_size(file, failure);
  if (failure) return std::nullopt;
  return stamp;
}

}  // namespace kiv::platform
