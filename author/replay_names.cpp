#include "author/replay_names.h"

#include <cctype>
#include <cstdint>
#include <map>

#include "common/shift_jis.h"

namespace kiv::author {

namespace {

constexpr std::size_t kLabelBytes = 40;
constexpr std::size_t kLabelDigits = 8;
constexpr std::string_view kPicture = ".png";

// The length of the longest prefix of `text` of at most `limit` bytes that does not split a
// UTF-8 character.
std::size_t Utf8Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

// FNV-1a: a name's digest must be the same on every system and in every version.
std::uint64_t Fnv(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value, std::size_t digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(digits, '0');
  for (std::size_t i = digits; i-- > 0; value >>= 4) text[i] = kDigits[value & 15];
  return text;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string RowsPart(const ReplayMap::Rows& rows) {
  if (rows.count == 0) return {};
  if (rows.count > rows.first.size()) return "_h" + Hex(rows.digest, 16);
  std::string part = "_c";
  for (std::size_t i = 0; i < rows.first.size(); ++i) {
    if (i > 0) part += '.';
    part += std::to_string(rows.first[i] + 1);
  }
  return part;
}

// Whether `part` is what RowsPart writes: "_c1.2.3" or "_h" and 16 hex digits.
bool IsRowsPart(std::string_view part) {
  if (part.starts_with("_h")) {
    return part.size() == 18 &&
           part.substr(2).find_first_not_of("0123456789abcdef") == std::string_view::npos;
  }
  if (!part.starts_with("_c")) return false;
  part.remove_prefix(2);
  while (true) {
    const std::size_t dot = part.find('.');
    if (!AllDigits(part.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    part.remove_prefix(dot + 1);
  }
}

}  // namespace

std::string FileNameOfLabel(std::string_view shift_jis_label) {
  if (!shift_jis_label.empty() && shift_jis_label.front() == '*') shift_jis_label.remove_prefix(1);
  std::string name = sjis::ToUtf8(shift_jis_label);
  for (char& c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("/\\:*?\"<>| ").find(c) != std::string_view::npos) {
      c = '_';
    }
  }
  if (name.size() > kLabelBytes) {
    // Cut, with the whole label's digest, so that two long labels alike at first stay apart.
    name.resize(Utf8Prefix(name, kLabelBytes - kLabelDigits - 1));
    name += "-" + Hex(Fnv(shift_jis_label), kLabelDigits);
  }
  if (name.empty() || name == "." || name == "..") name = "label";
  return name;
}

std::vector<std::string> ScreenFileNames(const ReplayMap& map) {
  const std::vector<MapScreen>& screens = map.Screens();
  std::vector<std::string> names(screens.size());
  // Counted without letter case: "*Forest" and "*forest" would be one file on Windows.
  std::map<std::string, std::size_t> uses;
  for (const std::size_t screen : map.ByDistance()) {
    const MapScreen& shown = screens[screen];
    std::string name = FileNameOfLabel(shown.label) + "_w" + std::to_string(shown.wait_in_label) +
                       RowsPart(map.RowsTo(screen));
    std::string folded = name;
    for (char& c : folded) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t use = ++uses[folded];
    if (use > 1) name += "~" + std::to_string(use);
    names[screen] = name + std::string(kPicture);
  }
  return names;
}

std::optional<ScreenName> ReadScreenFileName(std::string_view name) {
  if (!name.ends_with(kPicture)) return std::nullopt;
  name.remove_suffix(kPicture.size());
  ScreenName read;
  if (const std::size_t tilde = name.rfind('~'); tilde != std::string_view::npos) {
    const std::string_view copy = name.substr(tilde + 1);
    if (AllDigits(copy) && copy.size() < 10) {
      read.copy = std::stoul(std::string(copy));
      name = name.substr(0, tilde);
    }
  }
  // The rows, when the name ends with them, follow the wait.
  std::string_view rows;
  if (const std::size_t last = name.rfind('_'); last != std::string_view::npos) {
    if (IsRowsPart(name.substr(last))) {
      rows = name.substr(last);
      name = name.substr(0, last);
    }
  }
  const std::size_t wait = name.rfind("_w");
  if (wait == std::string_view::npos || wait == 0) return std::nullopt;
  const std::string_view digits = name.substr(wait + 2);
  if (!AllDigits(digits) || digits.size() >= 10) return std::nullopt;
  read.wait = std::stoul(std::string(digits));
  read.place = std::string(name.substr(0, wait)) + std::string(rows);
  return read;
}

}  // namespace kiv::author
