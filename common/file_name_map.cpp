#include "common/file_name_map.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "common/shift_jis.h"
#include "common/utf8_path.h"

namespace kiv {

namespace {

// Where the system keeps a file's name as bytes (POSIX), a name can be the script's Shift-JIS
// bytes themselves. Windows keeps names in UTF-16, which no such name can be.
constexpr bool kNamesAreBytes = std::is_same_v<std::filesystem::path::value_type, char>;

// Windows finds a file under any letter case of its name by itself.
#if defined(_WIN32)
constexpr bool kSystemIgnoresCase = true;
#else
constexpr bool kSystemIgnoresCase = false;
#endif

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

// The one entry of `folder` whose name, as `decode` turns it into UTF-8, differs from `wanted`
// only in letter case; nothing when there is none or more than one.
template <typename Decode>
std::optional<std::filesystem::path> OnlyMatchIgnoringCase(const std::filesystem::path& folder,
                                                           const std::u32string& wanted,
                                                           Decode decode) {
  std::error_code error;
  std::optional<std::filesystem::path> found;
  int matches = 0;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (FoldCase(decode(it->path().filename())) == wanted) {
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
  const std::filesystem::path converted = folder / PathFromUtf8(part.utf8);
  if (part.utf8 == "." || part.utf8 == "..") return converted;
  const std::u32string wanted = FoldCase(part.utf8);
  const auto as_stored = [](const std::filesystem::path& name) { return Utf8FromPath(name); };
  if (std::filesystem::exists(converted, error)) {
    // A system that ignores case finds the entry under the script's spelling too: the entry's
    // own spelling is taken, so that a caller can still tell that the case differs.
    if (!kSystemIgnoresCase) return converted;
    return OnlyMatchIgnoringCase(folder, wanted, as_stored).value_or(converted);
  }
  if (auto found = OnlyMatchIgnoringCase(folder, wanted, as_stored)) return *found;
  if (part.shift_jis == part.utf8) return converted;  // plain ASCII: the same name twice
  if (!kNamesAreBytes) return converted;

  const std::filesystem::path raw = folder / std::filesystem::path(part.shift_jis);
  if (std::filesystem::exists(raw, error)) return raw;
  // Here string() is the name's bytes as stored.
  const auto from_shift_jis = [](const std::filesystem::path& name) {
    return sjis::ToUtf8(name.string());
  };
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
