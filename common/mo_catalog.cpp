/*
 * Parses the catalog once into a map from original text to translation, so that Find is a single
 * lookup. Words does the reading in the file's byte order and checks each offset against the end;
 * one failed check makes Read give up the whole catalog.
 */
#include "common/mo_catalog.h"

namespace kiv {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

class Words {
 public:
  Words(std::span<const std::uint8_t> bytes, bool big_endian)
      : bytes_(bytes), big_endian_(big_endian) {}

  std::optional<std::uint32_t> At(std::uint64_t offset) const {
    // The offset is 64 bits wide, so adding 4 to one near the 32-bit limit cannot wrap around and
    // pass the check.
    if (offset + 4 > bytes_.size()) return std::nullopt;
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      // The most significant byte is taken first: last of the four in a little-endian file, first
      // in a big-endian one.
      const std::uint32_t byte = bytes_[offset + (big_endian_ ? i : 3 - i)];
      word = word << 8 | byte;
    }
    return word;
  }

  // The text of entry `index` of the table of (length, offset) pairs at `table`.
  std::optional<std::string_view> Text(std::uint32_t table, std::uint32_t index) const {
    const std::uint64_t entry = std::uint64_t(table) + std::uint64_t(index) * 8;
    const auto length = At(entry);
    const auto offset = At(entry + 4);
    if (!length || !offset || std::uint64_t(*offset) + *length > bytes_.size()) {
      return std::nullopt;
    }
    return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + *offset, *length);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  bool big_endian_;
};

}  // namespace

std::optional<MoCatalog> MoCatalog::Read(std::span<const std::uint8_t> bytes) {
  const Words little(bytes, false);
  const auto magic = little.At(0);
  // The magic is read as little-endian; finding it reversed means the file is big-endian, and the
  // other words are read that way.
  if (!magic || (*magic != kMagic && *magic != kSwappedMagic)) return std::nullopt;
  const Words words(bytes, *magic == kSwappedMagic);
  const auto count = words.At(8);
  const auto originals = words.At(12);
  const auto translations = words.At(16);
  if (!count || !originals || !translations) return std::nullopt;
  MoCatalog catalog;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const auto english = words.Text(*originals, i);
    const auto translated = words.Text(*translations, i);
    if (!english || !translated) return std::nullopt;
    // The header (the empty text) says who made the catalog; no text of a program is empty.
    if (english->empty() || translated->empty()) continue;
    // Both views point into the catalog's bytes. If an original occurs twice, emplace keeps the
    // first translation.
    catalog.translations_.emplace(*english, *translated);
  }
  return catalog;
}

std::optional<std::string_view> MoCatalog::Find(std::string_view english) const {
  const auto found = translations_.find(english);
  if (found == translations_.end()) return std::nullopt;
  return found->second;
}

}  // namespace kiv
