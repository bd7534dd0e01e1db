#pragma once

// A folder of a test's own, on every system.

#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::testing {

// A fresh folder under the system's temporary folder, removed with its owner.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file of raw bytes. `name` is UTF-8 and may hold folders ("音楽/表.txt").
  void Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kiv::testing
