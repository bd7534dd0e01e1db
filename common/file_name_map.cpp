#include "common/file_name_map.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "common/shift_jis.h"

namespace kiv {

namespace {

// Windows folds case for ASCII letters and for the full-width Latin letters of the Japanese
// code page; a name differing in any other way is another file.
std::u32string FoldCase(std::string_view utf8) {
  std::u32string folded;
  for (std::size_t offset = 0; offset < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[offset]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, utf8.size() - offset);
    char32_t code = lead;
    if (length > 1) {
      code = lead & (0xFF >> (length + 1));
      for (std::size_t i = 1; i < length; ++i) {
        code = (code << 6) | (static_cast<unsigned char>(utf8[offset + i]) & 0x3F);
      }
    }
    if (code >= U'A' && code <= U'Z') code += U'a' - U'A';
    if (code >= U'\uFF21' && code <= U'\uFF3A') code += U'\uFF41' - U'\uFF21';
    folded.push_back(code);
    offset += length;
  }
  return folded;
}

std::vector<std::string> SplitParts(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::filesystem::path MatchPart(const std::filesystem::path& folder, const std::string& part) {
  std::error_code error;
  const std::filesystem::path exact = folder / part;
  if (part == "." || part == ".." || std::filesystem::exists(exact, error)) return exact;
  const std::u32string wanted = FoldCase(part);
  std::filesystem::path found;
  int matches = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (FoldCase(entry) == wanted) {
      found = it->path();
      ++matches;
    }
  }
  return matches == 1 ? found : exact;
}

}  // namespace

std::filesystem::path MapScriptFileName(const std::filesystem::path& folder,
                                        std::string_view shift_jis_name) {
  // A backslash byte can be the second byte of a two-byte character ("表" is 0x95 0x5C), so
  // the name is converted before it is split at separators.
  const std::string utf8 = sjis::ToUtf8(shift_jis_name);
  std::filesystem::path path = folder;
  for (const std::string& part : SplitParts(utf8)) path = MatchPart(path, part);
  return path;
}

}  // namespace kiv
