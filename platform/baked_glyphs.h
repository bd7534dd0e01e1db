#pragma once

// Glyphs rasterised ahead of time and kept in a file, for a system that has no rasteriser of
// its own (the browser's): the build rasterises every character the code page can name, at
// every size the handheld draws, with the Linux rasteriser, and the player reads them back,
// so its text is the Linux build's pixel for pixel.
//
// The file: "KIVGLYPH", a 4-byte count, then one record a glyph: its size in points (2
// bytes), its code point (4), left and top (2 each, signed), width and rows (2 each), then
// its width x rows bits row by row, the first pixel in the top bit of the first byte, the last
// byte filled out with zeros. All numbers little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/glyph_rasteriser.h"

namespace kiv::platform {

struct BakedGlyph {
  int points = 0;
  char32_t code_point = 0;
  Glyph glyph;
};

std::string WriteBakedGlyphs(std::span<const BakedGlyph> glyphs);

class BakedGlyphs {
 public:
  // Takes the file's bytes; throws std::runtime_error when they are no glyph file or are cut
  // short.
  explicit BakedGlyphs(std::string bytes);

  // The glyph baked for the character at the size; nothing when none was.
  std::optional<Glyph> Find(int points, char32_t code_point) const;
  std::size_t Count() const { return offsets_.size(); }

 private:
  std::string bytes_;
  std::unordered_map<std::uint64_t, std::size_t> offsets_;  // of each record's left
};

}  // namespace kiv::platform
