#include "platform/file_replace.h"

#include "common/messages.h"

// The Windows replacement: the same steps as on other systems, in the system's own calls.
//
// - Taking turns: a lock file beside the target (the target's name followed by ".lock"),
//   opened with no sharing at all, so the system itself refuses it to every other opener while
//   it is held. A byte-range lock (LockFileEx) would need a file that stays put, and neither
//   the folder (its handle takes no byte-range locks) nor the target (renamed over) nor the
//   new file (closed before its rename) is one. The lock file is deleted with its last handle
//   and let go when the process ends, however it ends, so it never outlives a run.
// - Links: a target that is itself a reparse point (a symbolic link) is replaced where the
//   system's own resolution of it leads (GetFinalPathNameByHandleW), so the link stays a link,
//   but only when it leads to a regular file: a reparse point that leads to nothing, or to a
//   folder, a device or a pipe, is refused, as on other systems. Links on the way to the
//   target (a junction among its folders) need nothing: the system follows them.
// - What the owner set up: a read-only target (FILE_ATTRIBUTE_READONLY) is refused; a hidden
//   or system target stays so. Its access control list is not copied: the new file has the
//   folder's, as any file newly made there.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "common/utf8_path.h"
#include "platform/file_kind.h"
#include "platform/system_reason.h"

namespace kiv::platform {

namespace {

namespace fs = std::filesystem;

// How long a replacement waits for another program that is replacing the same file. Writing
// even a large scenario takes a fraction of this.
constexpr auto kLockPatience = std::chrono::seconds(30);
constexpr auto kLockRetry = std::chrono::milliseconds(10);
// The attributes a replaced file keeps.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

[[noreturn]] void Fail(const std::string& what, DWORD error) {
  throw FileReplaceError(what + ": " + WindowsErrorText(error));
}

std::string Shown(const fs::path& path) {
  return Utf8FromPath(path);
}

// A handle closed with its owner.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) Close(), handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
    return *this;
  }

  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Closes now; false when the system says the close failed.
  bool Close() {
    if (!Open()) return true;
    return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The path without the "\\?\" that the system's resolution puts before it, where the rest is
// an ordinary path, so that messages show the path as a user writes it.
std::wstring WithoutLongPrefix(std::wstring path) {
  if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + path.substr(8);
  if (path.starts_with(L"\\\\?\\") && path.size() < MAX_PATH + 4) return path.substr(4);
  return path;
}

// The path the system resolves an open file's name to; nothing when it cannot say (a device
// has none).
std::optional<fs::path> FinalPath(HANDLE file) {
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(file, resolved.data(), DWORD(resolved.size()), VOLUME_NAME_DOS);
    if (length == 0) return std::nullopt;
    if (length < resolved.size()) {
      resolved.resize(length);
      return WithoutLongPrefix(std::move(resolved));
    }
    resolved.resize(length);  // the size needed, with its terminating null
  }
}

// Where `file` leads when it is a reparse point; `file` otherwise. A reparse point that leads
// to no regular file is refused here, before anything is made.
fs::path FollowLinks(const fs::path& file) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return file;
  }
  const auto refuse_unless_regular = [&](FileKind kind, const std::string& where) {
    if (const auto refusal = ReplaceRefusal(true, kind, where)) {
      throw FileReplaceError(TrFormat("Cannot replace {1}", Shown(file)) + ": " + *refusal);
    }
  };
  Handle target(CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!target.Open()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      refuse_unless_regular(FileKind::Missing, {});
    }
    Fail(TrFormat("Cannot follow the link {1}", Shown(file)), error);
  }
  // A device or a pipe has no file information; its type alone tells it.
  BY_HANDLE_FILE_INFORMATION information{};
  const DWORD end_attributes =
      GetFileInformationByHandle(target.Get(), &information) ? information.dwFileAttributes : 0;
  const FileKind kind = KindOfWindowsFile(end_attributes, GetFileType(target.Get()));
  const std::optional<fs::path> end = FinalPath(target.Get());
  refuse_unless_regular(kind, end ? Shown(*end) : std::string());
  if (!end) Fail(TrFormat("Cannot follow the link {1}", Shown(file)), GetLastError());
  return *end;
}

bool WriteAll(HANDLE file, std::span<const std::byte> bytes) {
  constexpr std::size_t kLargestWrite = 1 << 30;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = DWORD(std::min(bytes.size(), kLargestWrite));
    if (!WriteFile(file, bytes.data(), size, &written, nullptr)) return false;
    if (written == 0) {  // no progress and no error: taken as a full disk, never as a loop
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

}  // namespace

struct FileReplacement::SystemState {
  Handle lock;  // held from before the new file is made until after its rename
  Handle file;  // the new file while it is written

  // Takes turns with any other program replacing the same file: without this, a second run
  // would remove the first one's new file and have its own renamed away from under it. A
  // lock file that cannot be made at all (a folder the user may not write in) leaves the
  // replacement without turns; making the new file then fails for the same reason.
  void LockFile(const fs::path& target) {
    fs::path name = target;
    name += ".lock";
    const auto give_up = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
      lock = Handle(CreateFileW(
          name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
      if (lock.Open() || GetLastError() != ERROR_SHARING_VIOLATION) return;
      if (std::chrono::steady_clock::now() >= give_up) {
        throw FileReplaceError(
            TrFormat("Cannot replace {1}: another program has been writing it for 30 seconds",
                     Shown(target)));
      }
      std::this_thread::sleep_for(kLockRetry);
    }
  }
};

FileReplacement::FileReplacement(const fs::path& file, Flush flush)
    : target_(FollowLinks(file)), system_(std::make_unique<SystemState>()), flush_(flush) {
  temporary_ = target_;
  temporary_ += ".tmp";

  const DWORD old = GetFileAttributesW(target_.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & FILE_ATTRIBUTE_DIRECTORY)) {
    throw FileReplaceError(TrFormat("Cannot replace {1}", Shown(target_)) + ": " +
                           *ReplaceRefusal(false, FileKind::Folder, {}));
  }
  if (exists && (old & FILE_ATTRIBUTE_READONLY)) {
    throw FileReplaceError(TrFormat("Cannot replace {1}: it is read-only", Shown(target_)));
  }

  system_->LockFile(target_);
  // A new file of our own every time: a leftover of an earlier attempt is removed first (the
  // entry itself, should it be a link), and one that appears meanwhile is never written
  // through, since the new file is made only where no entry is.
  const DWORD leftover = GetFileAttributesW(temporary_.c_str());
  if (leftover != INVALID_FILE_ATTRIBUTES) {
    if ((leftover & FILE_ATTRIBUTE_DIRECTORY) && !(leftover & FILE_ATTRIBUTE_REPARSE_POINT)) {
      throw FileReplaceError(
          TrFormat("Cannot remove the leftover {1}: it is a folder", Shown(temporary_)));
    }
    if (leftover & FILE_ATTRIBUTE_READONLY) {
      SetFileAttributesW(temporary_.c_str(), leftover & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    const bool removed = (leftover & FILE_ATTRIBUTE_DIRECTORY)
                             ? RemoveDirectoryW(temporary_.c_str())  // a link to a folder
                             : DeleteFileW(temporary_.c_str());
    if (!removed && GetLastError() != ERROR_FILE_NOT_FOUND) {
      Fail(TrFormat("Cannot remove the leftover {1}", Shown(temporary_)), GetLastError());
    }
  }
  const DWORD kept = exists ? old & kKeptAttributes : 0;
  const DWORD attributes = kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
  system_->file = Handle(
      CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr));
  if (!system_->file.Open()) Fail(TrFormat("Cannot create {1}", Shown(temporary_)), GetLastError());
}

FileReplacement::~FileReplacement() {
  if (!committed_) {
    system_->file.Close();
    DeleteFileW(temporary_.c_str());
  }
}

void FileReplacement::Write(std::span<const std::byte> bytes) {
  if (!system_->file.Open())
    Fail(TrFormat("Cannot write {1}", Shown(temporary_)), ERROR_INVALID_HANDLE);
  if (!WriteAll(system_->file.Get(), bytes))
    Fail(TrFormat("Cannot write {1}", Shown(temporary_)), GetLastError());
}

void FileReplacement::Commit() {
  Handle file = std::move(system_->file);
  if (!file.Open()) Fail(TrFormat("Cannot write {1}", Shown(temporary_)), ERROR_INVALID_HANDLE);
  // The data reaches the disk before the name does, so a crash never leaves a named file
  // that is shorter than what was written.
  if (flush_ == Flush::ToDisk && !FlushFileBuffers(file.Get())) {
    Fail(TrFormat("Cannot write {1}", Shown(temporary_)), GetLastError());
  }
  if (!file.Close()) Fail(TrFormat("Cannot write {1}", Shown(temporary_)), GetLastError());
  // Write-through: the call returns only once the rename itself is on the disk.
  const DWORD through = flush_ == Flush::ToDisk ? MOVEFILE_WRITE_THROUGH : 0;
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | through)) {
    Fail(TrFormat("Cannot replace {1} with {2}", Shown(target_), Shown(temporary_.filename())),
         GetLastError());
  }
  committed_ = true;
}

void FailWritesPastFileSizeLimit() {}

void ReplaceFileContents(const fs::path& file, std::string_view bytes, Flush flush) {
  FileReplacement replacement(file, flush);
  replacement.Write(bytes);
  replacement.Commit();
}

}  // namespace kiv::platform
