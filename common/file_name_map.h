#pragma once

#include <filesystem>
#include <string_view>

namespace kiv {

// Turns a file name as an author wrote it in a script (Shift-JIS, possibly with "\" between
// folders, possibly in the wrong letter case, since scripts are written on Windows) into a
// local path under `folder`. Each part of the name is taken as it stands when that entry
// exists; otherwise the one entry of that folder that differs from it only in letter case is
// used (on Windows, which finds an entry under any case by itself, the entry's own spelling
// is taken either way). Failing both, and where names are bytes, the same is tried with the
// part's Shift-JIS bytes as the entry's name, as folders unpacked from archives made on
// Japanese Windows keep them. When there is no such entry, or more than one, the part stays as
// written, so the caller's open fails on the name the author gave.
std::filesystem::path MapScriptFileName(const std::filesystem::path& folder,
                                        std::string_view shift_jis_name);

}  // namespace kiv
