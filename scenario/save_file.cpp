#include "scenario/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "scenario/failures.h"

namespace kiv::scenario {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, int error) {
  throw ScenarioFailure(what + " (" + std::error_code(error, std::generic_category()).message() +
                        "); " + file.string() + " has not been changed.");
}

// The new file while it is being written: closed, and removed unless it has been put in place.
class PendingFile {
 public:
  PendingFile(std::filesystem::path path, int descriptor)
      : path_(std::move(path)), descriptor_(descriptor) {}
  ~PendingFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!placed_) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int descriptor() const { return descriptor_; }
  // Closes the file; returns false (with errno set) when the close reports a failure, as it
  // may for data that could not be written out.
  bool Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0;
  }
  void Placed() { placed_ = true; }

 private:
  std::filesystem::path path_;
  int descriptor_;
  bool placed_ = false;
};

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(std::size_t(written));
  }
  return true;
}

// Makes a finished rename survive a crash of the machine. The new contents are already in
// place when this runs, so a folder that cannot be flushed does not fail the replacement.
void FlushFolder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  // A new file of our own every time: a leftover of an earlier attempt is removed first, and
  // one that appears meanwhile, or a link put in its place, is never written through.
  // errno is taken right after each call, before building a text can change it.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    const int error = errno;
    Fail(file, temporary.string() + " cannot be replaced", error);
  }
  const int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (descriptor < 0) {
    const int error = errno;
    Fail(file, temporary.string() + " cannot be created", error);
  }
  PendingFile pending(temporary, descriptor);

  if (!WriteAll(pending.descriptor(), bytes) || ::fsync(pending.descriptor()) != 0 ||
      !pending.Close()) {
    const int error = errno;
    Fail(file, temporary.string() + " cannot be written", error);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int error = errno;
    Fail(file, temporary.string() + " cannot be renamed to " + file.filename().string(), error);
  }
  pending.Placed();
  FlushFolder(file.parent_path());
}

}  // namespace kiv::scenario
