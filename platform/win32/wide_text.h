#pragma once

// UTF-8 text to and from the UTF-16 that the Windows API takes and gives. Windows only.

#include <string>
#include <string_view>

namespace kiv {

// Bytes that are no UTF-8 become U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace kiv
