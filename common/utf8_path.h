#pragma once

// Paths to and from UTF-8 text, the same on every system.
//
// A std::filesystem::path made from a std::string takes the bytes in the system's narrow
// encoding: UTF-8 on Linux, but the ANSI code page on Windows, where a folder named in
// Japanese would then silently not be found (or, shown to the user, come out garbled). Text
// that names files in this program is UTF-8, so paths are made and shown only through these.

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv {

// The path that the UTF-8 text names.
std::filesystem::path PathFromUtf8(std::string_view utf8);

// The path as UTF-8 text, for messages and for comparing with names written in UTF-8.
std::string Utf8FromPath(const std::filesystem::path& path);
// The same with "/" between its parts on every system, as the author tools' reports name files.
std::string GenericUtf8FromPath(const std::filesystem::path& path);

}  // namespace kiv
