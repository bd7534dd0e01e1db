#pragma once

// A glyph's ink put on a drawing surface: how the handheld's text cells get their characters,
// and every other surface the monitor letters in the handheld's face (the author's panel).

#include "handheld/glyph_font.h"
#include "handheld/raster.h"

namespace kiv::handheld {

// Sets the glyph's ink pixels to `ink`, the top-left corner of its character cell at (left,
// top) in pixels of the surface; what falls outside the surface is clipped, and the pixels
// around the ink are left as they were.
void DrawGlyphInk(Surface& surface, const Glyph& glyph, int left, int top, Pixel ink);

}  // namespace kiv::handheld
