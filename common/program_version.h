#pragma once

// The release the programs belong to, one version for all four (set in the root
// CMakeLists.txt), as `--version` prints it and the packages are named.

#include <string>
#include <string_view>

namespace kiv {

// "1.2.3".
std::string_view ReleaseVersion();

// What `PROGRAM --version` prints: "PROGRAM 1.2.3" and a line end, the form that manual-page
// tools and package checks read.
std::string VersionLine(std::string_view program);

}  // namespace kiv
