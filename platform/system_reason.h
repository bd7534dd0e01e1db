#pragma once

// The reason a call of the system failed, as messages give it. The common causes (no such
// file, no permission, a read-only disk, a full disk, a file too large, something that is no
// file, a name too long) are said in the programs' own words, in the user's language; the
// system's own text is given for the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kiv::platform {

enum class CommonCause {
  NoSuchFile,
  NoPermission,
  ReadOnly,
  DiskFull,
  FileTooLarge,
  IsAFolder,
  NameTooLong
};

// The programs' words for a common cause, in the user's language.
std::string_view CommonCauseText(CommonCause cause);

// The common cause of an error number of the C library (errno, std::errc); nothing for the rest.
std::optional<CommonCause> CommonCauseOfErrno(int error);

// The reason for an errno: the common causes in the programs' words, the system's text else.
std::string ErrnoReason(int error);

// The same for an error of the standard library's file calls: its generic meaning decides.
std::string ReasonOf(const std::error_code& error);

// Windows only: the reason for GetLastError()'s number, the common causes in the programs' words,
// otherwise FormatMessageW's text without its line end ("system error N" when the system has
// none).
std::string WindowsErrorText(std::uint32_t error);

}  // namespace kiv::platform
