#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace kiv::platform {

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
  struct stat status {};
  // stat follows links; only a regular file has a stamp worth comparing.
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.written =
      std::uint64_t(status.st_mtim.tv_sec) * 1'000'000'000u + std::uint64_t(status.st_mtim.tv_nsec);
  stamp.size = std::uintmax_t(status.st_size);
  return stamp;
}

}  // namespace kiv::platform
