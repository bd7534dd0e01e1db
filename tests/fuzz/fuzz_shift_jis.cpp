// Shift-JIS text and the mapping of script file names: the input is taken as Shift-JIS text,
// as UTF-8 text, and as a file name an author wrote, looked up in a folder that holds names
// in mixed case, a Japanese name, a subfolder and two names that differ only in case.
//
// Properties of the text helpers: the characters put together again are the text, each one
// byte or a lead and a trail byte, a lone lead byte only where no trail byte follows it; every
// conversion to UTF-8 gives valid UTF-8, and Unicode without replacements survives a trip to
// Shift-JIS and back; ASCII stays as it is both ways. Properties of the mapping: the path has
// one entry under the folder for each part of the name; an entry differs from the part the
// author wrote only when the part as written does not exist, and then it is an existing entry
// of the same length (only the letter case differs).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/file_name_map.h"
#include "common/shift_jis.h"
#include "fuzz_support.h"

namespace {

using kiv::fuzz::Violated;
namespace sjis = kiv::sjis;

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      length = 1, code = lead;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      length = 4, code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

void CheckCharacters(std::string_view text) {
  std::string joined;
  std::size_t offset = 0;
  for (std::string_view character : sjis::SplitCharacters(text)) {
    if (sjis::CharLengthAt(text, offset) != character.size()) {
      Violated("a character's length differs from CharLengthAt");
    }
    const auto first = static_cast<unsigned char>(character.front());
    if (character.size() == 2) {
      if (!sjis::IsLeadByte(first) ||
          !sjis::IsTrailByte(static_cast<unsigned char>(character[1]))) {
        Violated("a two-byte character is no lead and trail byte");
      }
    } else if (character.size() == 1) {
      const bool trail_follows = offset + 1 < text.size() &&
                                 sjis::IsTrailByte(static_cast<unsigned char>(text[offset + 1]));
      if (sjis::IsLeadByte(first) && trail_follows)
        Violated("a lead byte was split from its trail");
    } else {
      Violated("a character of neither one nor two bytes");
    }
    if (sjis::IsFullWidth(character) != (character.size() == 2)) Violated("full width is wrong");
    const char32_t code = sjis::ToCodePoint(character);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) Violated("no code point");
    if (first < 0x80 && code != first) Violated("an ASCII character changed its code point");
    joined += character;
    offset += character.size();
  }
  if (joined != text) Violated("the characters put together are not the text");
}

void CheckConversions(std::string_view text) {
  const std::string utf8 = sjis::ToUtf8(text);
  if (!IsValidUtf8(utf8)) Violated("Shift-JIS converted to invalid UTF-8");
  if (utf8.find("\xEF\xBF\xBD") == std::string::npos &&
      sjis::ToUtf8(sjis::FromUtf8(utf8)) != utf8) {
    Violated("Unicode did not survive a trip to Shift-JIS and back");
  }
  if (!IsValidUtf8(sjis::ToUtf8(sjis::FromUtf8(text)))) Violated("a trip gave invalid UTF-8");
  if (IsAscii(text) && (utf8 != text || sjis::FromUtf8(text) != text)) {
    Violated("ASCII changed in a conversion");
  }
}

// The scenario folder the names are looked up in, made once per process.
class NameFolder {
 public:
  NameFolder() {
    const std::filesystem::path& root = folder_.path();
    // "森.bmp" and "ＡＢ.mid" in UTF-8, as names are on the disk.
    for (const char* name : {"Title.bmp", "\xE6\xA3\xAE.bmp", "\xEF\xBC\xA1\xEF\xBC\xA2.mid",
                             "TWIN.mid", "twin.mid"}) {
      kiv::fuzz::WriteFile(root / name, "x");
    }
    std::filesystem::create_directories(root / "Pics" / "Night");
    kiv::fuzz::WriteFile(root / "Pics" / "Forest.BMP", "x");
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  kiv::fuzz::TempFolder folder_;
};

// The parts of a name between separators, as the author wrote them (converted to UTF-8).
std::vector<std::string> NameParts(std::string_view shift_jis_name) {
  std::vector<std::string> parts(1);
  for (char c : sjis::ToUtf8(shift_jis_name)) {
    if (c == '/' || c == '\\') {
      if (!parts.back().empty()) parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  if (parts.back().empty()) parts.pop_back();
  return parts;
}

void CheckNameMapping(std::string_view name) {
  static const NameFolder names;
  const std::filesystem::path& folder = names.path();
  const std::filesystem::path mapped = kiv::MapScriptFileName(folder, name);
  const std::vector<std::string> parts = NameParts(name);

  std::vector<std::string> entries;
  for (const auto& entry : mapped.lexically_relative(folder)) {
    if (entry != ".") entries.push_back(entry.string());
  }
  // lexically_relative folds "a/.." away; only names without those parts are compared.
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return;
  }
  if (entries.size() != parts.size()) Violated("a mapped path has another number of entries");

  std::error_code error;
  std::filesystem::path at = folder;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (entries[i] != parts[i]) {
      if (std::filesystem::exists(at / parts[i], error)) {
        Violated("an existing part was mapped to another name");
      }
      if (!std::filesystem::exists(at / entries[i], error)) {
        Violated("a part was mapped to a name that does not exist");
      }
      if (entries[i].size() != parts[i].size()) Violated("a mapping changed more than case");
    }
    at /= entries[i];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kiv::fuzz::AsText(data, size);
  CheckCharacters(text);
  CheckConversions(text);
  CheckNameMapping(text);
  return 0;
}
