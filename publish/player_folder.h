#pragma once

// Where kiv_publish finds the browser's player it puts into a page: in player/ beside the
// program (a build folder, the Windows zip), or, for the program installed in /usr/bin, in the
// package's shared data, share/kiv/player beside bin/.

#include <filesystem>

namespace kiv::publish {

// The first of the two folders that holds the player's page; player/ beside the program when
// neither does, so that the failure names the place a build puts it.
std::filesystem::path PlayerFolder(const std::filesystem::path& program_folder);

}  // namespace kiv::publish
