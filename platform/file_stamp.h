#pragma once

// What tells a saved file from the one before it without reading it: the time it was last
// written and its size. An editor's save changes at least one of them; a look at them costs
// one status query of the file system, whatever the file's size.
//
// The time is kept in the system's own finest unit (nanoseconds on Linux, the 100 ns ticks of
// Windows): two saves of the same length a moment apart differ in it alone, and a time in whole
// seconds (all that the standard library reports on Windows) would take them for one.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kiv::platform {

struct FileStamp {
  std::uint64_t written = 0;  // the time of the last write, in the system's own unit
  std::uintmax_t size = 0;

  bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file under `file` (through links); nothing when there is none (no
// entry, a folder, a named pipe, a device) or the file system does not say.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

}  // namespace kiv::platform
