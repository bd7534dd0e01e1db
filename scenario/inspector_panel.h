#pragma once

// The author's inspector as pixels: a panel of platform::kPanelWidth x kWindowHeight drawn
// with the handheld's own drawing and its text face, so that it is the same on every system
// but for the glyphs each system's rasteriser makes, and legible at the window's first zoom.
//
// Top to bottom: the current label with the script line at the right, what the monitor waits
// for, the music and its state, the last picture shown, the waits in the journal; then the 128
// switches as 16 columns by 8 rows, numbered along the top (0 to 15) and the left (0, 16, ...,
// 112), a switch that is on black, one that is off white, one that changed in the last second
// ringed in red.

#include "handheld/glyph_font.h"
#include "handheld/raster.h"
#include "scenario/inspector_view.h"

namespace kiv::scenario {

handheld::Surface DrawInspectorPanel(const InspectorView& view, handheld::GlyphFont& font);

// Where the switch grid lies on the panel, in panel pixels: cell (column, row) of switch
// row * 16 + column is kGridCellWidth x kGridCellHeight at (kGridLeft + column * width,
// kGridTop + row * height). Nothing but the cells is drawn inside it.
inline constexpr int kGridLeft = 30;
inline constexpr int kGridTop = 94;
inline constexpr int kGridCellWidth = 14;
inline constexpr int kGridCellHeight = 10;
inline constexpr int kGridColumns = 16;
inline constexpr int kGridRows = 8;

}  // namespace kiv::scenario
