#pragma once

// What the fuzz targets share: a temporary folder for the readers that work on files, and
// whole-file reads and writes. Failures of these are failures of the machine, not findings,
// so they throw and end the fuzzer loudly.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kiv::fuzz {

// A fresh folder under the system's temporary folder, removed with its owner.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);

// The fuzzer's input as bytes of text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the fuzzer with a message when a property does not hold: abort() is what libFuzzer
// records as a crash and keeps the input of.
[[noreturn]] void Violated(std::string_view property);

}  // namespace kiv::fuzz
