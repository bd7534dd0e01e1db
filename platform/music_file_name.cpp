/*
 * Searches the path's native string for characters that rule a name out and returns a translated
 * reason, or nothing, without looking at the disk.
 */
#include "platform/music_file_name.h"

#include "common/messages.h"

namespace kiv::platform {

namespace {

#if defined(_WIN32)
constexpr bool kQuotesEndTheName = true;
#else
constexpr bool kQuotesEndTheName = false;
#endif

}  // namespace

std::optional<std::string> MusicFileRefusal(const std::filesystem::path& file) {
  using Char = std::filesystem::path::value_type;
  // Native characters are wide on Windows and narrow elsewhere, hence the Char casts below.
  const std::filesystem::path::string_type& name = file.native();
  if (name.find(Char('\0')) != name.npos) {
    return std::string(Tr("its name holds a NUL character, which no file name can"));
  }
  if (kQuotesEndTheName && name.find(Char('"')) != name.npos) {
    return std::string(Tr("its name holds a double quote, which no file name on Windows can"));
  }
  return std::nullopt;
}

}  // namespace kiv::platform
