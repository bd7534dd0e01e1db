#pragma once

// A scenario folder of the benchmarks: `*init`, then `body` `repeats` times, then `/exit`, in a
// folder of its own under the system's temporary folder (made again at each call).

#include <filesystem>
#include <fstream>
#include <string>

namespace kiv::bench {

inline std::filesystem::path WriteRepeatedScript(const std::string& folder_name, int repeats,
                                                 const std::string& body) {
  const auto folder = std::filesystem::temp_directory_path() / folder_name;
  std::filesystem::create_directories(folder);
  std::ofstream script(folder / "kiv_sce.txt", std::ios::binary | std::ios::trunc);
  script << "*init\r\n";
  for (int i = 0; i < repeats; ++i) script << body;
  script << "/exit\r\n";
  return folder;
}

}  // namespace kiv::bench
