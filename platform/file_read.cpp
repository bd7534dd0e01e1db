// What reading a file means on every system; the opening and reading are the system's own
// (file_read_posix.cpp, file_read_win32.cpp).

#include "platform/file_read.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "common/messages.h"
#include "common/utf8_path.h"

namespace kiv::platform {

namespace {

std::string Described(const std::filesystem::path& file, FileReadError::Step step,
                      const std::string& reason) {
  return step == FileReadError::Step::Open
             ? TrFormat("Cannot open {1}: {2}", Utf8FromPath(file), reason)
             : TrFormat("Cannot read {1}: {2}", Utf8FromPath(file), reason);
}

// What is read at a time past the size a file had when it was opened.
constexpr std::size_t kPiece = 64 * 1024;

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
                         TrFormat("it has more than {1} bytes", largest));
  };
  const auto out_of_memory = [&] {
    return FileReadError(
        file, FileReadError::Step::Read, FileReadError::Cause::System,
        TrFormat("its {1} bytes are more than the memory left can hold", reader.Size()));
  };
  if (reader.Size() > largest) throw too_large();
  std::string text;
  try {
    // One read of the size the file has, straight into the text; then, should it hold more
    // (it grew meanwhile, or it is one of the system's files that say 0), on to its end piece
    // by piece, the text growing only when there is more to add.
    text.resize(std::size_t(reader.Size()));
    text.resize(reader.Read(std::span(text)));
    if (text.size() == reader.Size()) {
      std::vector<char> piece(kPiece);
      for (std::size_t count; (count = reader.Read(std::span(piece))) > 0;) {
        if (count > largest - text.size()) throw too_large();
        text.append(piece.data(), count);
        if (count < piece.size()) break;
      }
    }
  } catch (const std::bad_alloc&) {
    throw out_of_memory();
  } catch (const std::length_error&) {
    throw out_of_memory();
  }
  reader.Close();
  return text;
}

}  // namespace kiv::platform
