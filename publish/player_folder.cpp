/*
 * Tries two candidate folders in order and takes the first with page.html in it.
 */
#include "publish/player_folder.h"

#include <system_error>

namespace kiv::publish {

namespace fs = std::filesystem;

std::filesystem::path PlayerFolder(const fs::path& program_folder) {
  const fs::path beside = program_folder / "player";
  const fs::path installed =
      (program_folder / ".." / "share" / "kiv" / "player").lexically_normal();
  for (const fs::path& folder : {beside, installed}) {
    std::error_code error;
    // With an error_code, a path that cannot be examined counts as false instead of throwing, so
    // the search goes on.
    if (fs::is_regular_file(folder / "page.html", error)) return folder;
  }
  return beside;
}

}  // namespace kiv::publish
