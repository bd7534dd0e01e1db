#pragma once

#include <filesystem>
#include <string_view>

namespace kiv::scenario {

// Replaces the contents of `file` with `bytes` so that afterwards it holds either its old
// contents or the whole new ones, never a part: the bytes go to a new file beside it (the same
// name followed by ".tmp"), which is flushed to the disk and closed, and only then renamed
// over the old one. A failure at any step (the new file cannot be made, the disk is full, ...)
// throws ScenarioFailure with a text naming the file; the old file is then untouched and the
// new one removed.
void ReplaceFileContents(const std::filesystem::path& file, std::string_view bytes);

}  // namespace kiv::scenario
