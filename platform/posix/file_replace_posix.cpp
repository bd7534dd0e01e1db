#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <system_error>
#include <thread>

#include "common/messages.h"
#include "platform/file_kind.h"
#include "platform/system_reason.h"

namespace kiv::platform {

namespace {

namespace fs = std::filesystem;

// Enough for any chain of links a person makes; a loop ends here.
constexpr int kMaxLinks = 40;
// How long a replacement waits for another program that is replacing the same file. Writing
// even a large scenario takes a fraction of this.
constexpr auto kLockPatience = std::chrono::seconds(30);
constexpr auto kLockRetry = std::chrono::milliseconds(10);
// How much is written before the disk is asked to start on it. The flush before the rename
// then waits only for the last stretch instead of the whole file; a save, far smaller, never
// gets here and is flushed whole as before.
[[maybe_unused]] constexpr std::size_t kWriteBackStretch = std::size_t{1} << 20;

std::string Reason(int error) {
  return ErrnoReason(error);
}

[[noreturn]] void Fail(const std::string& what, int error) {
  throw FileReplaceError(what + ": " + Reason(error));
}

// Where `file` leads once every symbolic link on the way has been followed; `file` itself when
// it is no link.
struct LinkEnd {
  fs::path path;
  bool through_link = false;
};

LinkEnd FollowLinks(const fs::path& file) {
  LinkEnd end{file};
  for (int step = 0; step < kMaxLinks; ++step) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(end.path, error)) || error) return end;
    const fs::path next = fs::read_symlink(end.path, error);
    if (error) Fail(TrFormat("Cannot follow the link {1}", end.path.string()), error.value());
    end.path = next.is_absolute() ? next : end.path.parent_path() / next;
    end.through_link = true;
  }
  Fail(TrFormat("Cannot follow the link {1}", file.string()), ELOOP);
}

int OpenFolder(const fs::path& folder) {
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool WriteAll(int descriptor, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(std::size_t(written));
  }
  return true;
}

}  // namespace

struct FileReplacement::SystemState {
  int folder = -1;                  // holds the lock; flushed after the rename
  int file = -1;                    // the new file while it is written
  std::size_t written = 0;          // bytes in the new file so far
  std::size_t written_back_to = 0;  // where the disk was last asked to start writing
  std::optional<struct sigaction> file_size_signal;

  ~SystemState() {
    if (file >= 0) ::close(file);
    if (folder >= 0) ::close(folder);  // releases the lock
    if (file_size_signal) ::sigaction(SIGXFSZ, &*file_size_signal, nullptr);
  }

  // Beyond a file-size limit the system ends the process unless the signal is ignored; then
  // the write fails like any other, is reported, and the new file is removed.
  void IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    if (::sigaction(SIGXFSZ, &ignore, &previous) == 0) file_size_signal = previous;
  }

  // Asks the disk to start writing what has come since the last request, once that is a
  // stretch's worth, without waiting for it. Only a head start: whether the bytes did reach
  // the disk is the flush's to tell, so a refusal here (a file system without it) is ignored.
  void StartWriteBack() {
#if defined(SYNC_FILE_RANGE_WRITE) && !defined(__EMSCRIPTEN__)  // the browser has no disk
    if (written - written_back_to < kWriteBackStretch) return;
    ::sync_file_range(file, off_t(written_back_to), off_t(written - written_back_to),
                      SYNC_FILE_RANGE_WRITE);
    written_back_to = written;
#endif
  }

  // Takes turns with any other program replacing a file in this folder: without this, a
  // second run would remove the first one's new file and have its own renamed away from
  // under it. A folder that cannot be opened or locked (some network file systems) is
  // written without turns.
  void LockFolder(const fs::path& folder_path, const fs::path& target) {
    folder = OpenFolder(folder_path);
    if (folder < 0) return;
    const auto give_up = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      if (std::chrono::steady_clock::now() >= give_up) {
        throw FileReplaceError(
            TrFormat("Cannot replace {1}: another program has been writing it for 30 seconds",
                     target.string()));
      }
      std::this_thread::sleep_for(kLockRetry);
    }
  }
};

FileReplacement::FileReplacement(const fs::path& file, Flush flush)
    : system_(std::make_unique<SystemState>()), flush_(flush) {
  const LinkEnd end = FollowLinks(file);
  target_ = end.path;
  temporary_ = target_;
  temporary_ += ".tmp";

  struct stat old {};
  const bool exists = ::lstat(target_.c_str(), &old) == 0;
  const int look_error = exists ? 0 : errno;
  // Only a regular file is replaced, or created where no link leads: a link to a device or
  // to nothing would otherwise have the device node replaced, or a file made wherever it
  // points. A name that cannot be looked at (a folder on the way that may not be searched)
  // is left to the creation of the new file, which then fails with the system's reason.
  const FileKind kind = exists ? KindOfPosixMode(old.st_mode)
                        : (look_error == ENOENT || look_error == ENOTDIR) ? FileKind::Missing
                                                                          : FileKind::Regular;
  if (const auto refusal = ReplaceRefusal(end.through_link, kind, target_.string())) {
    throw FileReplaceError(TrFormat("Cannot replace {1}", file.string()) + ": " + *refusal);
  }
  // Read-only by its permissions even for a user whom the system lets write anyway.
  if (exists && ((old.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0)) {
    throw FileReplaceError(TrFormat("Cannot replace {1}: it is read-only", target_.string()));
  }

  system_->LockFolder(target_.parent_path(), target_);
  // A new file of our own every time: a leftover of an earlier attempt is removed first, and
  // one that appears meanwhile, or a link put in its place, is never written through.
  if (::unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
    Fail(TrFormat("Cannot remove the leftover {1}", temporary_.string()), errno);
  }
  system_->file =
      ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (system_->file < 0) Fail(TrFormat("Cannot create {1}", temporary_.string()), errno);
  if (exists) {
    // The replaced file keeps what its owner gave it; a user who may not give the file its
    // owner keeps the file as their own.
    ::fchmod(system_->file, old.st_mode & 07777);
    if (::fchown(system_->file, old.st_uid, old.st_gid) != 0) {
      ::fchmod(system_->file, old.st_mode & 0777);
    }
  }
  system_->IgnoreFileSizeSignal();
}

FileReplacement::~FileReplacement() {
  if (!committed_) {
    if (system_->file >= 0) ::close(system_->file), system_->file = -1;
    ::unlink(temporary_.c_str());
  }
}

void FileReplacement::Write(std::span<const std::byte> bytes) {
  if (system_->file < 0 || !WriteAll(system_->file, bytes)) {
    Fail(TrFormat("Cannot write {1}", temporary_.string()), system_->file < 0 ? EBADF : errno);
  }
  system_->written += bytes.size();
  if (flush_ == Flush::ToDisk) system_->StartWriteBack();
}

void FileReplacement::Commit() {
  const int file = system_->file;
  system_->file = -1;
  if (file < 0) Fail(TrFormat("Cannot write {1}", temporary_.string()), EBADF);
  // The data reaches the disk before the name does, so a crash never leaves a named file
  // that is shorter than what was written. A new file's size and blocks have to go to the
  // disk with it whichever flush is used, so fdatasync was measured no faster; fsync also
  // takes the permissions given above.
  if (flush_ == Flush::ToDisk && ::fsync(file) != 0) {
    const int error = errno;
    ::close(file);
    Fail(TrFormat("Cannot write {1}", temporary_.string()), error);
  }
  if (::close(file) != 0) Fail(TrFormat("Cannot write {1}", temporary_.string()), errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(TrFormat("Cannot replace {1} with {2}", target_.string(), temporary_.filename().string()),
         errno);
  }
  committed_ = true;
  // Makes the rename itself survive a crash of the machine. The new contents are in place by
  // now, so a folder that cannot be flushed does not fail the replacement.
  if (flush_ == Flush::ToDisk && system_->folder >= 0) ::fsync(system_->folder);
}

void FailWritesPastFileSizeLimit() {
  ::signal(SIGXFSZ, SIG_IGN);
}

void ReplaceFileContents(const fs::path& file, std::string_view bytes, Flush flush) {
  FileReplacement replacement(file, flush);
  replacement.Write(bytes);
  replacement.Commit();
}

}  // namespace kiv::platform
