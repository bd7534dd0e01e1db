/*
 * Finds a soundfont in the given folders, going by a file's header as well as its name. Preferred
 * names are tried first, then other .sf2 and .sf3 files folder by folder; with no match the result
 * is empty.
 */
#include "platform/posix/soundfont.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace kiv::platform {

namespace {

// A soundfont (SF2, or SF3 with compressed samples) is a RIFF file of the form "sfbk".
bool IsSoundfont(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  std::array<char, 12> head{};
  // A file shorter than these 12 bytes fails the read and is turned down.
  if (!in.read(head.data(), head.size())) return false;
  return std::string_view(head.data(), 4) == "RIFF" &&
         std::string_view(head.data() + 8, 4) == "sfbk";
}

}  // namespace

std::optional<std::filesystem::path> FindSoundfont(std::span<const std::filesystem::path> folders) {
  // Name outranks folder: TimGM6mb.sf2 in the last folder wins over default-GM.sf2 in the first.
  for (const char* preferred : {"TimGM6mb.sf2", "default-GM.sf2", "default-GM.sf3"}) {
    for (const std::filesystem::path& folder : folders) {
      if (IsSoundfont(folder / preferred)) return folder / preferred;
    }
  }
  for (const std::filesystem::path& folder : folders) {
    std::vector<std::filesystem::path> others;
    std::error_code error;
    // A folder that cannot be opened sets the error and ends the loop instead of throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::filesystem::path extension = entry->path().extension();
      if (extension == ".sf2" || extension == ".sf3") others.push_back(entry->path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(others.begin(), others.end());
    for (const std::filesystem::path& file : others) {
      if (IsSoundfont(file)) return file;
    }
  }
  return std::nullopt;
}

}  // namespace kiv::platform
