#pragma once

// How the encoder describes what went wrong with its files.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kiv::encoder {

// A failure of one step of the encoding, with a description a user can act on: which file,
// what was being done, and the system's reason.
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bare name of a file, for messages.
std::string DisplayName(const std::filesystem::path& path);

}  // namespace kiv::encoder
