/*
 * Hands out a file block by block and turns the platform's read and close errors into EncodeError
 * with the file's name.
 */
#include "encoder/byte_reader.h"

#include <utility>

#include "common/messages.h"

namespace kiv::encoder {

ByteReader::ByteReader(platform::FileReader file, std::string name)
    : name_(std::move(name)), file_(std::move(file)), buffer_(kBlockSize) {}

std::span<const std::uint8_t> ByteReader::Ready() {
  // Reads only once the block is used up, because the new block overwrites the buffer that earlier
  // spans point into.
  if (taken_ == filled_ && open_) {
    try {
      filled_ = file_.Read(std::span(buffer_));
    } catch (const platform::FileReadError& error) {
      throw EncodeError(TrFormat("Cannot read {1}: {2}", name_, error.reason()));
    }
    taken_ = 0;
  }
  return std::span(buffer_.data() + taken_, filled_ - taken_);
}

void ByteReader::Close() {
  if (!open_) return;
  // Cleared before closing, so a close that throws is not tried again.
  open_ = false;
  try {
    file_.Close();
  } catch (const platform::FileReadError& error) {
    throw EncodeError(TrFormat("Cannot close {1}: {2}", name_, error.reason()));
  }
}

}  // namespace kiv::encoder
