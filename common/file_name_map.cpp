#include "common/file_name_map.h"

#include <algorithm>
#include <optional>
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

// One part of a script's file name, between separators: the bytes the script holds and their
// conversion to the local (UTF-8) names.
struct NamePart {
  std::string shift_jis;
  std::string utf8;
};

// Splits at "\\" and "/" characters only: the second byte of a two-byte character can be the
// backslash byte ("表" is 0x95 0x5C, "ソ" 0x83 0x5C) and is no separator.
std::vector<NamePart> SplitParts(std::string_view shift_jis_name) {
  std::vector<NamePart> parts;
  std::string part;
  auto finish = [&] {
    if (!part.empty()) parts.push_back({part, sjis::ToUtf8(part)});
    part.clear();
  };
  for (std::string_view character : sjis::SplitCharacters(shift_jis_name)) {
    if (character == "\\" || character == "/") {
      finish();
    } else {
      part.append(character);
    }
  }
  finish();
  return parts;
}

// The one entry of `folder` whose name, as `decode` reads it, differs from `wanted` only in
// letter case; nothing when there is none or more than one.
template <typename Decode>
std::optional<std::filesystem::path> OnlyMatchIgnoringCase(const std::filesystem::path& folder,
                                                           const std::u32string& wanted,
                                                           Decode decode) {
  std::error_code error;
  std::optional<std::filesystem::path> found;
  int matches = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (FoldCase(decode(it->path().filename().string())) == wanted) {
      found = it->path();
      ++matches;
    }
  }
  return matches == 1 ? found : std::nullopt;
}

// The entry of `folder` for one part of the name, looked for in this order: the converted name
// as it stands, then the one entry that differs from it only in case; then the same two for
// the script's own bytes, which is how a folder unpacked from an archive made on a Japanese
// Windows often keeps its names. Without any, the converted name, so a failure names it.
std::filesystem::path MatchPart(const std::filesystem::path& folder, const NamePart& part) {
  std::error_code error;
  const std::filesystem::path converted = folder / part.utf8;
  if (part.utf8 == "." || part.utf8 == ".." || std::filesystem::exists(converted, error)) {
    return converted;
  }
  const std::u32string wanted = FoldCase(part.utf8);
  const auto as_stored = [](const std::string& name) { return name; };
  if (auto found = OnlyMatchIgnoringCase(folder, wanted, as_stored)) return *found;
  if (part.shift_jis == part.utf8) return converted;  // plain ASCII: the same name twice

  const std::filesystem::path raw = folder / part.shift_jis;
  if (std::filesystem::exists(raw, error)) return raw;
  const auto from_shift_jis = [](const std::string& name) { return sjis::ToUtf8(name); };
  if (auto found = OnlyMatchIgnoringCase(folder, wanted, from_shift_jis)) return *found;
  return converted;
}

}  // namespace

std::filesystem::path MapScriptFileName(const std::filesystem::path& folder,
                                        std::string_view shift_jis_name) {
  std::filesystem::path path = folder;
  for (const NamePart& part : SplitParts(shift_jis_name)) path = MatchPart(path, part);
  return path;
}

}  // namespace kiv
