#pragma once

// Reads a file in large blocks into a buffer of its own and hands the bytes out in order, so
// that the system is asked for data only once per block however the bytes are taken.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "encoder/file_io.h"
#include "platform/file_read.h"

namespace kiv::encoder {

class ByteReader {
 public:
  // Small enough that the reader's and the writer's blocks stay in the processor's cache
  // together, large enough that the system is called rarely: the fastest size measured.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // Reads the opened file from its first byte; `name` is how failures name it.
  ByteReader(platform::FileReader file, std::string name);

  // The bytes read but not taken yet. When none are left it reads the next block; it is empty
  // at the end of the file. Throws EncodeError when a read fails, so that an error is never
  // mistaken for the end of the file.
  std::span<const std::uint8_t> Ready();

  // Takes the first `count` bytes of Ready().
  void Take(std::size_t count) { taken_ += count; }

  // Closes the file, throwing EncodeError when the close fails.
  void Close();

 private:
  std::string name_;
  platform::FileReader file_;
  bool open_ = true;
  std::vector<std::uint8_t> buffer_;
  std::size_t filled_ = 0;
  std::size_t taken_ = 0;
};

}  // namespace kiv::encoder
