/*
 * Reduces a path to its last part; one ending in a separator gives an empty name.
 */
#include "encoder/file_io.h"

#include "common/utf8_path.h"

namespace kiv::encoder {

std::string DisplayName(const std::filesystem::path& path) {
  return Utf8FromPath(path.filename());
}

}  // namespace kiv::encoder
