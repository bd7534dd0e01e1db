#include "platform/file_read.h"

// The Windows reader: the same decisions as on other systems, in the system's own calls. A
// folder is told by its attributes before anything is opened; what was opened is told by its
// type (GetFileType), since a name can also stand for a device (CON, NUL, a serial port) or a
// pipe, which no attribute shows.

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/file_kind.h"
#include "platform/system_reason.h"

namespace kiv::platform {

namespace {

using Cause = FileReadError::Cause;
using Step = FileReadError::Step;

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

[[noreturn]] void FailToOpen(const std::filesystem::path& file, DWORD error) {
  throw FileReadError(file, Step::Open, IsMissing(error) ? Cause::Missing : Cause::System,
                      WindowsErrorText(error));
}

void Refuse(const std::filesystem::path& file, FileKind kind) {
  if (const auto refusal = ReadRefusal(kind)) {
    throw FileReadError(file, Step::Open, Cause::NotAFile, *refusal);
  }
}

}  // namespace

struct FileReader::SystemState {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~SystemState() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

FileReader::FileReader(const std::filesystem::path& file)
    : file_(file), system_(std::make_unique<SystemState>()) {
  const DWORD attributes = GetFileAttributesW(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && IsMissing(GetLastError())) {
    FailToOpen(file, GetLastError());
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Refuse(file, FileKind::Folder);
  }
  // Others may go on writing, renaming or removing the file while it is read, as they may
  // while an editor has it open.
  system_->handle = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (system_->handle == INVALID_HANDLE_VALUE) FailToOpen(file, GetLastError());
  // A device or a pipe has no file information; its type alone tells it.
  BY_HANDLE_FILE_INFORMATION information{};
  const DWORD opened_attributes =
      GetFileInformationByHandle(system_->handle, &information) ? information.dwFileAttributes : 0;
  Refuse(file, KindOfWindowsFile(opened_attributes, GetFileType(system_->handle)));
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(system_->handle, &size)) FailToOpen(file, GetLastError());
  size_ = std::uintmax_t(size.QuadPart);
}

FileReader::~FileReader() = default;
FileReader::FileReader(FileReader&&) noexcept = default;
FileReader& FileReader::operator=(FileReader&&) noexcept = default;

std::size_t FileReader::Read(std::span<std::byte> into) {
  if (!system_ || system_->handle == INVALID_HANDLE_VALUE) {
    throw FileReadError(file_, Step::Read, Cause::System, WindowsErrorText(ERROR_INVALID_HANDLE));
  }
  constexpr std::size_t kLargestRead = std::size_t{1} << 30;
  std::size_t filled = 0;
  while (filled < into.size()) {
    const DWORD wanted = DWORD(std::min(into.size() - filled, kLargestRead));
    DWORD count = 0;
    if (!ReadFile(system_->handle, into.data() + filled, wanted, &count, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      throw FileReadError(file_, Step::Read, Cause::System, WindowsErrorText(error));
    }
    if (count == 0) break;
    filled += count;
  }
  return filled;
}

void FileReader::Close() {
  if (!system_ || system_->handle == INVALID_HANDLE_VALUE) return;
  const HANDLE handle = std::exchange(system_->handle, INVALID_HANDLE_VALUE);
  if (!CloseHandle(handle)) {
    throw FileReadError(file_, Step::Read, Cause::System, WindowsErrorText(GetLastError()));
  }
}

}  // namespace kiv::platform
