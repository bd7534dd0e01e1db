#pragma once

// The system's own words for the error number of a failed call, as messages give the reason.
// Windows only: elsewhere the standard library's generic category says it.

#include <cstdint>
#include <string>

namespace kiv::platform {

// FormatMessageW's text for GetLastError()'s number, without its line end; "system error N"
// when the system has none.
std::string WindowsErrorText(std::uint32_t error);

}  // namespace kiv::platform
