#pragma once

// The handheld's text face: the system's Japanese gothic font, found through fontconfig,
// rasterised by FreeType in bold without antialiasing, so black text on white stays in the
// screen's four greys. Glyphs are made once per character and size and kept.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::handheld {

// No font that covers Japanese is installed: the message names what to install.
class FontMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads fontconfig's configuration and caches, the slow part (a few milliseconds) of finding
// the font, so that a GlyphFont made afterwards finds it at once. Safe on any thread; a
// program can run it on another core while it starts everything else. Failing, it does
// nothing: the GlyphFont then says why.
void PrepareFontLookup();

// One rasterised glyph: `bits` holds width x rows booleans, row by row; (left, top) is the
// offset of its top-left pixel from the cell's top-left corner, in window pixels.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;
};

class GlyphFont {
 public:
  // Finds and opens the font; throws FontMissing when no installed face covers Japanese.
  GlyphFont();
  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  // The glyph of one Shift-JIS character at a size in points (at 96 dots per inch).
  const Glyph& GlyphFor(std::string_view shift_jis_character, int points);

  // The file the font was loaded from, for diagnostics.
  const std::string& FontFile() const { return file_; }

 private:
  struct Library;
  std::unique_ptr<Library> library_;
  std::string file_;
  Glyph Rasterise(char32_t code_point, int points);

  // Keyed by size and the character's Shift-JIS code, so a cached glyph needs no conversion.
  std::map<std::pair<int, std::uint16_t>, Glyph> cache_;
};

}  // namespace kiv::handheld
