/*
 * Turns error numbers into text for the user in two steps: the number is sorted into a common
 * cause, then the cause is given its translated wording. ErrnoReason and ReasonOf share these
 * steps and differ in how they reach the number and in the fallback text for the rest.
 */
#include "platform/system_reason.h"

#include <cerrno>

#include "common/messages.h"

namespace kiv::platform {

std::string_view CommonCauseText(CommonCause cause) {
  switch (cause) {
    case CommonCause::NoSuchFile:
      return Tr("there is no such file or folder");
    case CommonCause::NoPermission:
      return Tr("permission denied");
    case CommonCause::ReadOnly:
      return Tr("the disk or the file is read-only");
    case CommonCause::DiskFull:
      return Tr("the disk is full");
    case CommonCause::FileTooLarge:
      return Tr("the file is too large");
    case CommonCause::IsAFolder:
      return Tr("it is a folder, not a file");
    case CommonCause::NameTooLong:
      return Tr("the name is too long");
  }
  // Reached only by a value outside the enumeration.
  return {};
}

std::optional<CommonCause> CommonCauseOfErrno(int error) {
  switch (error) {
    case ENOENT:
    // Part of the path is a file where a folder is needed, as in "notes.txt/a", so nothing can
    // exist there.
    case ENOTDIR:
      return CommonCause::NoSuchFile;
    case EACCES:
    case EPERM:
      return CommonCause::NoPermission;
    case EROFS:
      return CommonCause::ReadOnly;
    case ENOSPC:
#ifdef EDQUOT
    // Not every system defines this one; a used-up quota is told as a full disk.
    case EDQUOT:
#endif
      return CommonCause::DiskFull;
    case EFBIG:
      return CommonCause::FileTooLarge;
    case EISDIR:
      return CommonCause::IsAFolder;
    case ENAMETOOLONG:
      return CommonCause::NameTooLong;
    default:
      return std::nullopt;
  }
}

std::string ErrnoReason(int error) {
  if (const auto cause = CommonCauseOfErrno(error)) return std::string(CommonCauseText(*cause));
  return std::error_code(error, std::generic_category()).message();
}

std::string ReasonOf(const std::error_code& error) {
  // On POSIX a system_category error of 2 becomes the generic ENOENT and gets the common wording.
  // An error with no generic equivalent keeps its own category, skips the lookup and gives its own
  // message.
  const std::error_condition meaning = error.default_error_condition();
  if (meaning.category() == std::generic_category()) {
    if (const auto cause = CommonCauseOfErrno(meaning.value())) {
      return std::string(CommonCauseText(*cause));
    }
  }
  return error.message();
}

}  // namespace kiv::platform
