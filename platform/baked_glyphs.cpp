/*
 * Packs glyphs into one byte string and reads them back on demand. The BakedGlyphs constructor
 * walks the records once, checks that each fits and notes where its left field starts; Find then
 * unpacks a single glyph from the kept bytes. Find makes no length checks of its own, so it relies
 * on those of the constructor, and the writer and both readers must agree on the record layout.
 */
#include "platform/baked_glyphs.h"

#include <stdexcept>
#include <string_view>

namespace kiv::platform {

namespace {

constexpr std::string_view kMagic = "KIVGLYPH";
constexpr std::size_t kRecordHead = 2 + 4 + 2 * 4;

void PutNumber(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// The caller must have checked that the bytes are there. The cast to unsigned char keeps a byte
// such as 0xFF from being sign-extended over the higher bytes.
std::uint32_t NumberAt(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// The size fills the upper 32 bits and the character the lower, so no two pairs share a key.
std::uint64_t Key(int points, char32_t code_point) {
  return std::uint64_t(std::uint32_t(points)) << 32 | code_point;
}

// Rounds up to whole bytes over the entire glyph, not row by row: 5 x 3 is 15 bits in 2 bytes, and
// a blank takes none.
std::size_t PackedBytes(std::size_t width, std::size_t rows) {
  return (width * rows + 7) / 8;
}

}  // namespace

std::string WriteBakedGlyphs(std::span<const BakedGlyph> glyphs) {
  std::string out(kMagic);
  PutNumber(out, std::uint32_t(glyphs.size()), 4);
  for (const BakedGlyph& baked : glyphs) {
    const Glyph& glyph = baked.glyph;
    PutNumber(out, std::uint32_t(baked.points), 2);
    PutNumber(out, baked.code_point, 4);
    PutNumber(out, std::uint32_t(std::uint16_t(std::int16_t(glyph.left))), 2);
    PutNumber(out, std::uint32_t(std::uint16_t(std::int16_t(glyph.top))), 2);
    PutNumber(out, std::uint32_t(glyph.width), 2);
    PutNumber(out, std::uint32_t(glyph.rows), 2);
    std::string packed(PackedBytes(std::size_t(glyph.width), std::size_t(glyph.rows)), '\0');
    // Pixel 10 goes into byte 1 under the mask 0x20. The glyph must not hold more bits than width
    // x rows, or this writes past the packed bytes.
    for (std::size_t i = 0; i < glyph.bits.size(); ++i) {
      if (glyph.bits[i]) packed[i / 8] = char(packed[i / 8] | (0x80 >> (i % 8)));
    }
    out += packed;
  }
  return out;
}

BakedGlyphs::BakedGlyphs(std::string bytes) : bytes_(std::move(bytes)) {
  const std::string_view all = bytes_;
  if (all.substr(0, kMagic.size()) != kMagic || all.size() < kMagic.size() + 4) {
    throw std::runtime_error("not a glyph file");
  }
  const std::uint32_t count = NumberAt(all, kMagic.size(), 4);
  std::size_t at = kMagic.size() + 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The subtraction cannot wrap, because at moves on only by sizes already found to fit.
    if (all.size() - at < kRecordHead) throw std::runtime_error("the glyph file is cut short");
    const int points = int(NumberAt(all, at, 2));
    const char32_t code_point = NumberAt(all, at + 2, 4);
    const std::size_t width = NumberAt(all, at + 10, 2);
    const std::size_t rows = NumberAt(all, at + 12, 2);
    const std::size_t size = kRecordHead + PackedBytes(width, rows);
    if (all.size() - at < size) throw std::runtime_error("the glyph file is cut short");
    // Skips the size and code point, which the key holds. A repeated key keeps the last record,
    // and Count then counts it once.
    offsets_[Key(points, code_point)] = at + 6;
    at += size;
  }
}

std::optional<Glyph> BakedGlyphs::Find(int points, char32_t code_point) const {
  const auto found = offsets_.find(Key(points, code_point));
  if (found == offsets_.end()) return std::nullopt;
  const std::string_view all = bytes_;
  const std::size_t at = found->second;
  Glyph glyph;
  // The 16-bit casts bring the sign back: 0xFFFD becomes -3.
  glyph.left = std::int16_t(std::uint16_t(NumberAt(all, at, 2)));
  glyph.top = std::int16_t(std::uint16_t(NumberAt(all, at + 2, 2)));
  glyph.width = int(NumberAt(all, at + 4, 2));
  glyph.rows = int(NumberAt(all, at + 6, 2));
  glyph.bits.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
  const std::size_t bits_at = at + 8;
  for (std::size_t i = 0; i < glyph.bits.size(); ++i) {
    glyph.bits[i] = (static_cast<unsigned char>(all[bits_at + i / 8]) >> (7 - i % 8)) & 1;
  }
  return glyph;
}

}  // namespace kiv::platform
