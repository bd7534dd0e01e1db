/*
 * Stamps a glyph's set bits onto a surface in one colour, testing each pixel against the surface's
 * edges.
 */
#include "handheld/glyph_ink.h"

namespace kiv::handheld {

void DrawGlyphInk(Surface& surface, const Glyph& glyph, int left, int top, Pixel ink) {
  for (int y = 0; y < glyph.rows; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      // The glyph's own offset may be negative.
      const int px = left + glyph.left + x;
      const int py = top + glyph.top + y;
      if (glyph.bits[std::size_t(y) * glyph.width + x] && surface.Contains(px, py)) {
        surface.At(px, py) = ink;
      }
    }
  }
}

}  // namespace kiv::handheld
