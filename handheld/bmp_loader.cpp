// Reading a picture file from disk; the bytes are decoded by bmp_decoder.cpp.

#include "handheld/bmp_loader.h"

#include <vector>

#include "common/messages.h"
#include "common/utf8_path.h"
#include "handheld/bmp_header.h"
#include "platform/file_read.h"

namespace kiv::handheld {

// Failures reach the caller as a PictureError under the caller's name for the file, whether
// reading or decoding fails.
Surface LoadBmp(const std::filesystem::path& file, std::string_view name_utf8) {
  using platform::FileReadError;
  std::vector<std::uint8_t> bytes;
  try {
    platform::FileReader reader(file);
    // Checked before the buffer is sized from it, so an oversized file fails without taking its
    // memory.
    CheckPictureFileSize(reader.Size(), name_utf8);
    bytes.resize(std::size_t(reader.Size()));
    // A short read must fail here, or the buffer's zero-filled tail would be decoded as picture
    // data.
    if (reader.Read(std::span(bytes)) != bytes.size()) {
      ThrowPictureError(name_utf8,
                        Tr("the file cannot be read (it became shorter while it was read)"));
    }
  } catch (const FileReadError& error) {
    switch (error.cause()) {
      case FileReadError::Cause::Missing:
        ThrowPictureError(name_utf8,
                          TrFormat("there is no such file (looked for {1})", Utf8FromPath(file)));
      case FileReadError::Cause::NotAFile:
        ThrowPictureError(name_utf8, error.reason());
      // Leaves the switch for the general message below; the other two cases end in a throw.
      case FileReadError::Cause::System:
        break;
    }
    ThrowPictureError(name_utf8, TrFormat("the file cannot be read ({1})", error.reason()));
  }
  return DecodeBmp(bytes, name_utf8);
}

}  // namespace kiv::handheld
