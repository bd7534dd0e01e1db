/*
 * Creates and deletes scratch folders, moves whole files as raw bytes, and ends the process on a
 * broken property.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kiv::fuzz {

TempFolder::TempFolder() {
  // mkdtemp overwrites the six trailing X's in place, so the pattern must be a mutable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "kiv-fuzz-XXXXXX").string();
  // mkdtemp picks a name no other process holds, so parallel fuzzer jobs never share a folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder from " + pattern);
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal is dropped instead of throwing out of the destructor,
  // which would terminate the process.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes buffered bytes, so a late write failure still reaches the check below.
  stream.close();
  if (!stream) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot open " + file.string());
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void Violated(std::string_view property) {
  // The precision bounds the print, as a string_view need not end in a null.
  std::fprintf(stderr, "Property violated: %.*s\n", int(property.size()), property.data());
  std::abort();
}

}  // namespace kiv::fuzz
