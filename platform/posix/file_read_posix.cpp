#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_kind.h"
#include "platform/system_reason.h"

namespace kiv::platform {

namespace {

using Cause = FileReadError::Cause;
using Step = FileReadError::Step;

std::string Reason(int error) {
  return ErrnoReason(error);
}

[[noreturn]] void FailToOpen(const std::filesystem::path& file, int error) {
  // A name that leads nowhere (a dangling link too) is a missing file, as a folder listing
  // that lacks it would say.
  const bool missing = error == ENOENT || error == ENOTDIR;
  throw FileReadError(file, Step::Open, missing ? Cause::Missing : Cause::System, Reason(error));
}

void RefuseUnlessRegular(const std::filesystem::path& file, mode_t mode) {
  if (const auto refusal = ReadRefusal(KindOfPosixMode(mode))) {
    throw FileReadError(file, Step::Open, Cause::NotAFile, *refusal);
  }
}

}  // namespace

struct FileReader::SystemState {
  int descriptor = -1;
  ~SystemState() {
    if (descriptor >= 0) ::close(descriptor);
  }
};

FileReader::FileReader(const std::filesystem::path& file)
    : file_(file), system_(std::make_unique<SystemState>()) {
  // What the name stands for is looked at first, so that nothing but a regular file is ever
  // opened: opening a device can be an act of its own (a tape rewinds, a modem line is
  // taken).
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) FailToOpen(file, errno);
  RefuseUnlessRegular(file, status.st_mode);
  // Should the name have been changed to something else since, opening it still never waits
  // (a named pipe without a writer opens at once) nor makes it the program's terminal, and
  // what was opened is looked at again.
  int descriptor;
  do {
    descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) FailToOpen(file, errno);
  system_->descriptor = descriptor;
  if (::fstat(descriptor, &status) != 0) FailToOpen(file, errno);
  RefuseUnlessRegular(file, status.st_mode);
  // A regular file reads as it would have without the flag; it is cleared all the same, so
  // that no read ever answers "try again".
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    FailToOpen(file, errno);
  }
  size_ = std::uintmax_t(status.st_size);
}

FileReader::~FileReader() = default;
FileReader::FileReader(FileReader&&) noexcept = default;
FileReader& FileReader::operator=(FileReader&&) noexcept = default;

std::size_t FileReader::Read(std::span<std::byte> into) {
  if (!system_ || system_->descriptor < 0) {
    throw FileReadError(file_, Step::Read, Cause::System, Reason(EBADF));
  }
  std::size_t filled = 0;
  while (filled < into.size()) {
    const ssize_t count = ::read(system_->descriptor, into.data() + filled, into.size() - filled);
    if (count < 0) {
      if (errno == EINTR) continue;
      throw FileReadError(file_, Step::Read, Cause::System, Reason(errno));
    }
    if (count == 0) break;
    filled += std::size_t(count);
  }
  return filled;
}

void FileReader::Close() {
  if (!system_ || system_->descriptor < 0) return;
  const int descriptor = system_->descriptor;
  system_->descriptor = -1;
  if (::close(descriptor) != 0 && errno != EINTR) {
    throw FileReadError(file_, Step::Read, Cause::System, Reason(errno));
  }
}

}  // namespace kiv::platform
