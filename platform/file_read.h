#pragma once

// Reading the files a user keeps (the script, the save, pictures, music) without ever being
// kept waiting by what stands under their names. The name is looked at before it is opened
// and what was opened is looked at again, so anything that is no regular file is refused at
// once, naming what it is: a named pipe (whose opening would wait for a writer), a device (a
// zero device never ends), a socket or a folder. A link to a regular file is read where it
// leads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace kiv::platform {

// A file could not be opened or read. what() names the file, the step and the reason; the
// parts are there for callers that say it in their own words.
class FileReadError : public std::runtime_error {
 public:
  enum class Step { Open, Read };
  enum class Cause {
    Missing,   // no file by that name (or a link that leads nowhere)
    NotAFile,  // something else stands under the name; reason() says what
    System,    // the system refused; reason() is its own words
  };

  FileReadError(const std::filesystem::path& file, Step step, Cause cause, std::string reason);

  Step step() const { return step_; }
  Cause cause() const { return cause_; }
  bool missing() const { return cause_ == Cause::Missing; }
  // "No such file or directory", "it is a named pipe, not a file", ...
  const std::string& reason() const { return reason_; }

 private:
  Step step_;
  Cause cause_;
  std::string reason_;
};

// An open regular file, read from its first byte and closed with its owner.
class FileReader {
 public:
  // Throws FileReadError when the file is missing, is no regular file or cannot be opened.
  explicit FileReader(const std::filesystem::path& file);
  ~FileReader();
  FileReader(FileReader&&) noexcept;
  FileReader& operator=(FileReader&&) noexcept;

  // The size the file had when it was opened; it may still grow or shrink while it is read.
  std::uintmax_t Size() const { return size_; }

  // Fills `into` from the file and returns how many bytes it read: fewer only at the end of
  // the file, 0 once there. Throws FileReadError when a read fails, so that a failure is never
  // taken for the end of the file.
  std::size_t Read(std::span<std::byte> into);
  std::size_t Read(std::span<std::uint8_t> into) { return Read(std::as_writable_bytes(into)); }
  std::size_t Read(std::span<char> into) { return Read(std::as_writable_bytes(into)); }

  // Closes the file now; throws FileReadError when the system reports a failure.
  void Close();

 private:
  struct SystemState;  // the open file's descriptor or handle

  std::filesystem::path file_;
  std::uintmax_t size_ = 0;
  std::unique_ptr<SystemState> system_;
};

inline constexpr std::uintmax_t kAnySize = std::numeric_limits<std::uintmax_t>::max();

// Every byte of the file, read to its end even when it has grown since it was opened. A file
// larger than `largest` bytes is not read: FileReadError says how large it is.
std::string ReadFileContents(const std::filesystem::path& file, std::uintmax_t largest = kAnySize);

}  // namespace kiv::platform
