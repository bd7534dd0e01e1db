#pragma once

#include <filesystem>
#include <string_view>

namespace kiv {

// The folder that holds the running program. Every file both programs use is a bare name in
// this folder: the tools take no command line and no settings.
std::filesystem::path AppFolder();

// The folder whose scenario the monitor plays and the encoder encodes when no folder is given:
// the program's own folder when it holds the script (a copy of the program beside the story,
// double-clicked). A program installed among the system's programs has no script beside it; it
// then takes the current folder, so that `cd story && kiv_moni` plays the story there. A
// script that stands in the own folder but is no file (a folder, a broken link) still belongs
// to that folder, whose failure then names it.
std::filesystem::path ScenarioFolder();

// The rule of ScenarioFolder, for any own and current folder.
std::filesystem::path ChooseScenarioFolder(const std::filesystem::path& own,
                                           const std::filesystem::path& current);

// Joins a bare file name to a folder the way the handheld tools always have: folder text, one
// separator, name (UTF-8 text). A folder text already ending in a separator gets no second one.
std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view name);

}  // namespace kiv
