#pragma once

// Crash-safe replacement of a file that a user keeps: the save of a game, an encoded
// scenario. The new contents go to a new file beside the old one (the same name followed by
// ".tmp"), are flushed to the disk and only then renamed over the old one, so that at every
// moment, across a crash or a power cut too, the file holds either its old contents or the
// whole new ones.
//
// What the user set up around the file is kept: a file reached through a symbolic link is
// replaced where the link points, in that folder; a replaced file keeps its permissions; a
// read-only file is not replaced at all (as on the systems where opening one for writing
// fails). Only a regular file is ever replaced: a folder, a named pipe, a device or a socket
// under the name is refused, and so is a link that leads to one of those or to nothing, so
// that a link planted in a shared folder can neither have a device node replaced nor a file
// made wherever it points. A plain name with nothing under it is a new file. A leftover
// temporary entry of an earlier run, or a link planted under its name, is removed and never
// written through. Two programs replacing the same file take turns.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kiv::platform {

// A step of the replacement failed; the text names the file, the step and the system's
// reason. The old file is then as it was.
class FileReplaceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether the new file reaches the disk before it takes the old one's place. Files a user
// keeps are flushed; files that are made again in a moment (the replay's hundreds of
// pictures, where a flush each would cost about half again the replay's time) are left to the
// system to write when it will: a crash of the program still never leaves half a file under
// the name, but a power cut may leave one empty.
enum class Flush { ToDisk, LeftToTheSystem };

class FileReplacement {
 public:
  // Creates the new file beside `file` (or beside the file a link named `file` leads to).
  // Throws FileReplaceError, the old file untouched, when it may not be replaced or the new
  // one cannot be made.
  explicit FileReplacement(const std::filesystem::path& file, Flush flush = Flush::ToDisk);
  // Removes the new file unless it has been put in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Appends bytes to the new file. Throws FileReplaceError when they cannot all be written (a
  // full disk, a file-size limit).
  void Write(std::span<const std::byte> bytes);
  void Write(std::string_view bytes) {
    // Spelled out rather than std::span(bytes): the browser build's C++ library has no span
    // made from a string_view.
    Write(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
  }

  // Flushes the new file to the disk (unless asked not to) and puts it in the old one's place.
  // Throws FileReplaceError when that fails; the old file is then untouched.
  void Commit();

  // The file that is replaced: `file`, or where its links lead.
  const std::filesystem::path& Target() const { return target_; }
  const std::filesystem::path& TemporaryPath() const { return temporary_; }

 private:
  struct SystemState;  // descriptors, the folder's lock, the file-size signal's old handling

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::unique_ptr<SystemState> system_;
  Flush flush_;
  bool committed_ = false;
};

// For the rest of the program's run: a write past the process's file-size limit fails like any
// other, and is reported, where the system would otherwise end the program in the middle of
// it with no word of what it was writing. Programs call it first thing, since the libraries
// they load may write files of their own (a font cache) before any replacement runs. Nothing
// to do where the system has no such signal.
void FailWritesPastFileSizeLimit();

// The whole replacement in one call, for contents already in memory.
void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes,
                         Flush flush = Flush::ToDisk);

}  // namespace kiv::platform
