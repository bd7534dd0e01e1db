/*
 * Words a Windows error code for the user: a code with a common cause gets the program's own text,
 * any other the system's message in UTF-8, or its bare number when no message is found.
 */
#include "platform/system_reason.h"

#include <windows.h>

#include <optional>

#include "common/messages.h"
#include "platform/win32/wide_text.h"

namespace kiv::platform {

namespace {

std::optional<CommonCause> CommonCauseOfWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
      return CommonCause::NoSuchFile;
    case ERROR_ACCESS_DENIED:
      return CommonCause::NoPermission;
    case ERROR_WRITE_PROTECT:
      return CommonCause::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return CommonCause::DiskFull;
    case ERROR_FILE_TOO_LARGE:
      return CommonCause::FileTooLarge;
    case ERROR_FILENAME_EXCED_RANGE:
      return CommonCause::NameTooLong;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string WindowsErrorText(std::uint32_t error) {
  if (const auto cause = CommonCauseOfWindowsError(error)) {
    return std::string(CommonCauseText(*cause));
  }
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system makes the buffer and stores its address in text, hence the
  // cast; LocalFree must release it.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // On failure length is 0 and text stays null, giving an empty reason that ends in the numbered
  // fallback.
  std::wstring reason(text ? text : L"", length);
  if (text) LocalFree(text);
  // System messages usually end in CR LF.
  while (!reason.empty() &&
         (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' ')) {
    reason.pop_back();
  }
  if (reason.empty()) return TrFormat("system error {1}", error);
  return Utf8FromWide(reason);
}

}  // namespace kiv::platform
