#pragma once

#include <filesystem>
#include <string_view>

namespace kiv {

// The folder that holds the running program. Every file both programs use is a bare name in
// this folder: the tools take no command line and no settings.
std::filesystem::path AppFolder();

// Joins a bare file name to a folder the way the handheld tools always have: folder text, one
// separator, name (UTF-8 text). A folder text already ending in a separator gets no second one.
std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view name);

}  // namespace kiv
