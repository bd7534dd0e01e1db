/*
 * Sorts a stat mode into a FileKind by its type bits alone; permissions play no part, and both
 * device types become Device.
 */
#include "platform/file_kind.h"

#include <sys/stat.h>

namespace kiv::platform {

FileKind KindOfPosixMode(std::uint32_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::NamedPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

}  // namespace kiv::platform
