#pragma once

// The handheld's text face: glyphs rasterised by the platform (the system's Japanese gothic
// font, bold, without antialiasing), made once per character and size and kept.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/glyph_rasteriser.h"

namespace kiv::handheld {

using platform::FontMissing;
using platform::Glyph;

// Gets the font's lookup ready ahead of the first GlyphFont (see platform::PrepareFontLookup).
inline void PrepareFontLookup() {
  platform::PrepareFontLookup();
}

class GlyphFont {
 public:
  // Finds and opens the font; throws FontMissing when no installed face covers Japanese.
  GlyphFont() = default;

  // The glyph of one Shift-JIS character at a size in points (at 96 dots per inch).
  const Glyph& GlyphFor(std::string_view shift_jis_character, int points);

  // What the font was loaded from, for diagnostics.
  const std::string& FontName() const { return rasteriser_.FontName(); }

 private:
  platform::GlyphRasteriser rasteriser_;
  // Keyed by size and the character's Shift-JIS code, so a cached glyph needs no conversion.
  std::map<std::pair<int, std::uint16_t>, Glyph> cache_;
};

}  // namespace kiv::handheld
