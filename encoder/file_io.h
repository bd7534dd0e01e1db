#pragma once

// The encoder's access to files: opening them as byte streams and describing what went wrong.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace kiv::encoder {

// A failure of one step of the encoding, with a description a user can act on: which file,
// what was being done, and the system's reason.
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// An open file that is closed when dropped. Closing explicitly, to see whether the close
// failed, is done by releasing it and calling std::fclose.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file with a std::fopen mode; empty on failure, with errno telling why.
FileHandle OpenFile(const std::filesystem::path& path, const char* mode);

// The system's text for the error number, e.g. "No such file or directory".
std::string SystemErrorText(int error_number);

// The bare name of a file, for messages.
std::string DisplayName(const std::filesystem::path& path);

}  // namespace kiv::encoder
