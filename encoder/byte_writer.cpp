/*
 * Forwards blocks to the platform's file replacement and rethrows its errors as EncodeError, with
 * their text unchanged.
 */
#include "encoder/byte_writer.h"

namespace kiv::encoder {

FileSink::FileSink(const std::filesystem::path& path) {
  try {
    // Built inside the try: a plain member initializer would let the constructor's error out
    // untranslated.
    file_.emplace(path);
  } catch (const platform::FileReplaceError& error) {
    throw EncodeError(error.what());
  }
}

void FileSink::Write(std::span<const std::uint8_t> block) {
  try {
    file_->Write(std::as_bytes(block));
  } catch (const platform::FileReplaceError& error) {
    throw EncodeError(error.what());
  }
}

void FileSink::Finish() {
  try {
    file_->Commit();
  } catch (const platform::FileReplaceError& error) {
    throw EncodeError(error.what());
  }
}

}  // namespace kiv::encoder
