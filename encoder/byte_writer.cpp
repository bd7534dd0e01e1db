#include "encoder/byte_writer.h"

#include <cerrno>

namespace kiv::encoder {

FileSink::FileSink(const std::filesystem::path& path) : name_(DisplayName(path)) {
  errno = 0;
  file_ = OpenFile(path, "wb");
  if (!file_) throw EncodeError("Cannot create " + name_ + ": " + SystemErrorText(errno));
  // Blocks arrive already gathered; a second buffer in the stream would only copy them again.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

void FileSink::Write(std::span<const std::uint8_t> block) {
  if (!file_) throw EncodeError("Cannot write " + name_ + ": the file is already closed");
  errno = 0;
  if (std::fwrite(block.data(), 1, block.size(), file_.get()) != block.size()) {
    throw EncodeError("Cannot write " + name_ + ": " + SystemErrorText(errno));
  }
}

void FileSink::Finish() {
  if (!file_) return;
  errno = 0;
  const bool flushed = std::fflush(file_.get()) == 0;
  const int flush_error = errno;
  errno = 0;
  const bool closed = std::fclose(file_.release()) == 0;
  if (!flushed) throw EncodeError("Cannot write " + name_ + ": " + SystemErrorText(flush_error));
  if (!closed) throw EncodeError("Cannot close " + name_ + ": " + SystemErrorText(errno));
}

}  // namespace kiv::encoder
