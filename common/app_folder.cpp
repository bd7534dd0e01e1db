#include "common/app_folder.h"

#include "common/running_program.h"
#include "common/utf8_path.h"

namespace kiv {

std::filesystem::path AppFolder() {
  auto program = RunningProgram();
  if (program.empty()) return std::filesystem::current_path();
  return program.parent_path();
}

std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view name) {
  return folder / PathFromUtf8(name);
}

}  // namespace kiv
