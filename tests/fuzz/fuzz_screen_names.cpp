// The names of a replay's screens, and the matching of a previous replay's screens by their
// names: the input is taken as a label (Shift-JIS, as a script holds it), as the file names of
// a folder to compare with (one a line), and as a file name by itself.
//
// Properties: a label's part of a name is valid UTF-8 of at most 40 bytes, never empty, "." or
// "..", without a control character or one that a file name on Linux or Windows cannot hold; a
// name made of it with a wait, menu rows and a copy number reads back as exactly those; any
// name reads back or is refused without a fault; matching two folders' names lists each screen
// of either at most once, added, removed or changed, and only screens that are there.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "author/replay_compare.h"
#include "author/replay_names.h"
#include "fuzz_support.h"

namespace {

using kiv::fuzz::Violated;
namespace author = kiv::author;

// Each lead byte followed by as many continuation bytes as it says, none cut off: the part is
// the UTF-8 of the label as the conversion gives it, cut at a whole character.
bool IsWholeUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

void CheckLabel(std::string_view label, std::uint8_t shape) {
  const std::string part = author::FileNameOfLabel(label);
  if (part.empty() || part == "." || part == "..") Violated("a label gave no name");
  if (part.size() > 40) Violated("a label's part is longer than 40 bytes");
  if (!IsWholeUtf8(part)) Violated("a label's part is cut inside a character");
  for (const char c : part) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F ||
        std::string_view("/\\:*?\"<>| ").find(c) != std::string_view::npos) {
      Violated("a label's part holds a character a file name cannot");
    }
  }
  // A name as the replay makes it, with a wait, rows or their digest, and a copy.
  const std::size_t wait = 1 + shape % 7;
  std::string rows;
  if (shape & 0x10) rows = "_c" + std::to_string(1 + shape % 3) + "." + std::to_string(shape % 11);
  if (shape & 0x20) rows = "_h0123456789abcdef";
  const std::size_t copy = shape & 0x40 ? 2 + shape % 5 : 1;
  const std::string name = part + "_w" + std::to_string(wait) + rows +
                           (copy > 1 ? "~" + std::to_string(copy) : std::string()) + ".png";
  const std::optional<author::ScreenName> read = author::ReadScreenFileName(name);
  if (!read) Violated("a screen's name was not read back");
  if (read->place != part + rows || read->wait != wait || read->copy != copy) {
    Violated("a screen's name read back as another");
  }
}

void CheckComparison(std::string_view text) {
  std::vector<author::ComparedScreen> before, now;
  std::size_t line = 0;
  for (std::size_t start = 0; start <= text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string name(text.substr(start, end - start));
    (void)author::ReadScreenFileName(name);
    // The first byte of the name picks its picture; every third name cannot be read.
    std::optional<kiv::author::PixelDigest> pixels;
    if (line % 3 != 2) {
      const std::uint64_t picture = name.empty() ? 0 : static_cast<unsigned char>(name[0]) % 4;
      pixels = kiv::author::PixelDigest{picture, picture};
    }
    (line % 2 == 0 ? before : now).push_back({name, pixels});
    start = end + 1;
  }
  const author::ScreenChanges changes = author::CompareScreens(before, now);
  std::set<std::size_t> old_seen, new_seen;
  for (const std::size_t added : changes.added) {
    if (added >= now.size() || !new_seen.insert(added).second) Violated("an added screen twice");
  }
  for (const std::size_t removed : changes.removed) {
    if (removed >= before.size() || !old_seen.insert(removed).second) {
      Violated("a removed screen twice");
    }
  }
  for (const auto& changed : changes.changed) {
    if (changed.now >= now.size() || changed.before >= before.size() ||
        !new_seen.insert(changed.now).second || !old_seen.insert(changed.before).second) {
      Violated("a changed screen twice");
    }
    if (before[changed.before].name != now[changed.now].name) {
      Violated("a screen changed into one of another name");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kiv::fuzz::AsText(data, size);
  CheckLabel(text, size > 0 ? data[0] : 0);
  CheckComparison(text);
  return 0;
}
