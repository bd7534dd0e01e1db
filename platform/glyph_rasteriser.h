#pragma once

// The handheld's text face, rasterised by the system: its Japanese gothic font (the face
// scripts are written for, or the installed face that best stands in for it), in bold and
// without antialiasing, so that black text on white stays in the screen's four greys. Each
// system draws its glyphs its own way: the handheld layer only places the ink in its cells.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiv::platform {

// No font that covers Japanese is installed: the message says what to install.
class FontMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Gets the slow part of finding the font (reading the system's font configuration and caches,
// a few milliseconds) done, so that a GlyphRasteriser made afterwards finds it at once. Safe
// on any thread; a program can run it on another core while it starts everything else.
// Failing, it does nothing: the GlyphRasteriser then says why.
void PrepareFontLookup();

// One rasterised glyph: `bits` holds width x rows booleans (1 for ink), row by row; (left,
// top) is the offset of its top-left pixel from the top-left corner of the character's cell,
// in window pixels. A glyph without ink (a blank) is 0 x 0.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> bits;
};

class GlyphRasteriser {
 public:
  // Finds and opens the font; throws FontMissing when no installed face covers Japanese.
  GlyphRasteriser();
  ~GlyphRasteriser();
  GlyphRasteriser(const GlyphRasteriser&) = delete;
  GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

  // The glyph of one Unicode character at a size in points, at 96 dots per inch. A character
  // the face cannot draw gives what the face draws for it, or no ink.
  Glyph Rasterise(char32_t code_point, int points);

  // What the font was loaded from, for diagnostics: its file, or the system's name of its face.
  const std::string& FontName() const { return name_; }

 private:
  struct System;  // the system's handles of the font, freed with the rasteriser
  std::unique_ptr<System> system_;
  std::string name_;
};

}  // namespace kiv::platform
