// What reading a file means on every system; the opening and reading are the system's own
// (file_read_posix.cpp, file_read_win32.cpp).

#include "platform/file_read.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "common/utf8_path.h"

namespace kiv::platform {

namespace {

std::string Described(const std::filesystem::path& file, FileReadError::Step step,
                      const std::string& reason) {
  return std::string(step == FileReadError::Step::Open ? "Cannot open " : "Cannot read ") +
         Utf8FromPath(file) + ": " + reason;
}

// Larger pieces than this are not asked for at once: a file that grows while it is read
// grows the text by steps.
constexpr std::size_t kGrowth = std::size_t{1} << 20;

}  // namespace

FileReadError::FileReadError(const std::filesystem::path& file, Step step, Cause cause,
                             std::string reason)
    : std::runtime_error(Described(file, step, reason)),
      step_(step),
      cause_(cause),
      reason_(std::move(reason)) {}

std::string ReadFileContents(const std::filesystem::path& file, std::uintmax_t largest) {
  FileReader reader(file);
  const auto too_large = [&] {
    return FileReadError(file, FileReadError::Step::Read, FileReadError::Cause::System,
                         "it has more than " + std::to_string(largest) + " bytes");
  };
  const auto out_of_memory = [&] {
    return FileReadError(
        file, FileReadError::Step::Read, FileReadError::Cause::System,
        "its " + std::to_string(reader.Size()) + " bytes are more than the memory left can hold");
  };
  if (reader.Size() > largest) throw too_large();
  std::string text;
  try {
    // One read of the size the file has, straight into the text; then on to the end of a
    // file that has grown meanwhile.
    text.resize(std::size_t(reader.Size()));
    std::size_t filled = reader.Read(std::span(text));
    while (filled == text.size()) {
      if (text.size() >= largest) {
        char one = 0;
        if (reader.Read(std::span(&one, 1)) == 0) break;
        throw too_large();
      }
      const std::uintmax_t room = std::min<std::uintmax_t>(kGrowth, largest - text.size());
      text.resize(text.size() + std::size_t(room));
      const std::size_t more = reader.Read(std::span(text).subspan(filled));
      if (more == 0) break;
      filled += more;
    }
    text.resize(filled);
  } catch (const std::bad_alloc&) {
    throw out_of_memory();
  } catch (const std::length_error&) {
    throw out_of_memory();
  }
  reader.Close();
  return text;
}

}  // namespace kiv::platform
