// Reading a picture file from disk; the bytes are decoded by bmp_decoder.cpp.

#include "handheld/bmp_loader.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "common/utf8_path.h"
#include "handheld/bmp_header.h"

namespace kiv::handheld {

Surface LoadBmp(const std::filesystem::path& file, std::string_view name_utf8) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    ThrowPictureError(name_utf8, "there is no such file (looked for " + Utf8FromPath(file) + ")");
  }
  if (std::filesystem::is_directory(status)) {
    ThrowPictureError(name_utf8, "it is a folder, not a file");
  }
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) ThrowPictureError(name_utf8, "the file cannot be read (" + error.message() + ")");
  CheckPictureFileSize(size, name_utf8);
  std::vector<std::uint8_t> bytes(size);
  std::ifstream stream(file, std::ios::binary);
  stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  if (!stream || std::uintmax_t(stream.gcount()) != size) {
    ThrowPictureError(name_utf8, "the file cannot be read");
  }
  return DecodeBmp(bytes, name_utf8);
}

}  // namespace kiv::handheld
