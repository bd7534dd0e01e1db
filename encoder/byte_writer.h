#pragma once

// Writes a file through a large buffer of its own. The buffer is handed on in blocks to a
// ByteSink, the one place where bytes meet the file, so that a test can put a sink in between
// that fails part of the way.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "encoder/file_io.h"
#include "platform/file_replace.h"

namespace kiv::encoder {

// Where written blocks go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Writes the whole block, or throws EncodeError.
  virtual void Write(std::span<const std::uint8_t> block) = 0;

  // Completes the output: every byte written has been handed to the system and the file is
  // closed. Throws EncodeError when that fails, since the file is then not known to be whole.
  virtual void Finish() = 0;
};

// The new version of a file: written beside it and put in its place by Finish, so that until
// then, and whenever anything fails, the old file stays exactly as it was.
class FileSink final : public ByteSink {
 public:
  // Throws EncodeError when the new file cannot be made or the old one may not be replaced.
  explicit FileSink(const std::filesystem::path& path);

  void Write(std::span<const std::uint8_t> block) override;
  void Finish() override;

 private:
  std::optional<platform::FileReplacement> file_;
};

class ByteWriter {
 public:
  // Small enough that the reader's and the writer's blocks stay in the processor's cache
  // together, large enough that the system is called rarely: the fastest size measured.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  explicit ByteWriter(ByteSink& sink) : sink_(sink), buffer_(kBlockSize) {}

  void Put(std::uint8_t byte) {
    Room().front() = byte;
    Commit(1);
  }

  // The free part of the buffer, never empty: a full buffer is handed to the sink first.
  std::span<std::uint8_t> Room() {
    if (used_ == buffer_.size()) Drain();
    return std::span(buffer_).subspan(used_);
  }

  // Counts the first `count` bytes of Room() as written.
  void Commit(std::size_t count) { used_ += count; }

  // Hands the rest of the buffer to the sink and finishes it.
  void Finish() {
    Drain();
    sink_.Finish();
  }

 private:
  void Drain() {
    if (used_ > 0) sink_.Write(std::span(buffer_).first(used_));
    used_ = 0;
  }

  ByteSink& sink_;
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};

}  // namespace kiv::encoder
