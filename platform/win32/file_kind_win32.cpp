/*
 * Turns a Windows file type into a FileKind, the type deciding first.
 */
#include "platform/file_kind.h"

#include <windows.h>

namespace kiv::platform {

FileKind KindOfWindowsFile(std::uint32_t attributes, std::uint32_t file_type) {
  switch (file_type) {
    case FILE_TYPE_DISK:
      // Attributes count only here, so 0 will do for a device or pipe.
      return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
    case FILE_TYPE_CHAR:
      return FileKind::Device;
    case FILE_TYPE_PIPE:
      return FileKind::NamedPipe;
    default:
      return FileKind::Other;
  }
}

}  // namespace kiv::platform
