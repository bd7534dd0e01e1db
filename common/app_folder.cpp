#include "common/app_folder.h"

#include <system_error>

#include "common/running_program.h"
#include "common/utf8_path.h"

namespace kiv {

std::filesystem::path AppFolder() {
  auto program = RunningProgram();
  if (program.empty()) return std::filesystem::current_path();
  return program.parent_path();
}

std::filesystem::path ChooseScenarioFolder(const std::filesystem::path& own,
                                           const std::filesystem::path& current) {
  std::error_code unreadable;
  const auto script = std::filesystem::symlink_status(InFolder(own, "kiv_sce.txt"), unreadable);
  // Only a script that is surely missing sends the program elsewhere: a folder that cannot be
  // looked into is left to the program's own failure report, which names it.
  if (script.type() != std::filesystem::file_type::not_found || current.empty()) return own;
  return current;
}

std::filesystem::path ScenarioFolder() {
  std::error_code no_current;
  const auto current = std::filesystem::current_path(no_current);
  return ChooseScenarioFolder(AppFolder(), no_current ? std::filesystem::path() : current);
}

std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view name) {
  return folder / PathFromUtf8(name);
}

}  // namespace kiv
