#pragma once

#include <filesystem>
#include <optional>
#include <span>

namespace kiv::platform {

// Where Debian's soundfont packages install their files.
inline const std::filesystem::path kSoundfontFolders[] = {
    "/usr/share/sounds/sf2", "/usr/share/sounds/sf3", "/usr/share/soundfonts"};

// Finds the General MIDI soundfont to play music with. TimGM6mb comes first: it is small (about
// 6 MB on disk, about 14 MB once loaded, against about 157 MB for FluidR3) and loads in a few
// tens of milliseconds. After it comes the system's chosen General MIDI soundfont
// ("default-GM"), then any other soundfont in the folders, by name. Only files that really are
// soundfonts count. Empty when there is none.
std::optional<std::filesystem::path> FindSoundfont(
    std::span<const std::filesystem::path> folders = kSoundfontFolders);

}  // namespace kiv::platform
