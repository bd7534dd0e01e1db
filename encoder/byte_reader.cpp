#include "encoder/byte_reader.h"

#include <cerrno>

namespace kiv::encoder {

ByteReader::ByteReader(const std::filesystem::path& path)
    : name_(DisplayName(path)), buffer_(kBlockSize) {
  errno = 0;
  file_ = OpenFile(path, "rb");
  if (!file_) throw EncodeError("Cannot open " + name_ + ": " + SystemErrorText(errno));
  // The buffer here is the only one: the stream hands each block straight through.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
}

std::span<const std::uint8_t> ByteReader::Ready() {
  if (taken_ == filled_ && file_) {
    errno = 0;
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
    taken_ = 0;
    if (std::ferror(file_.get())) {
      throw EncodeError("Cannot read " + name_ + ": " + SystemErrorText(errno));
    }
  }
  return std::span(buffer_.data() + taken_, filled_ - taken_);
}

void ByteReader::Close() {
  if (!file_) return;
  errno = 0;
  if (std::fclose(file_.release()) != 0) {
    throw EncodeError("Cannot close " + name_ + ": " + SystemErrorText(errno));
  }
}

}  // namespace kiv::encoder
