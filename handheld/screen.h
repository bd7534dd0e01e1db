#pragma once

// The imitated handheld screen: a 256 x 176 back buffer showing the 128 x 88 logical screen at
// twice its size, the four-grey palette, boxes, points, lines and text in fixed cells.
// Coordinates are logical pixels in bytes; every operation doubles them on the way to the
// back buffer.

#include <array>
#include <cstdint>
#include <string_view>

#include "handheld/glyph_font.h"
#include "handheld/raster.h"
#include "platform/platform.h"

namespace kiv::handheld {

// The sizes in points of the handheld's three font types, by type; every glyph it draws is
// at one of them.
inline constexpr std::array<int, 3> kFontPoints = {13, 21, 7};

class Screen {
 public:
  Screen(platform::Platform& platform, GlyphFont& font);

  void ScreenInit();
  // Shows the back buffer in the window now, when it changed since it was last shown.
  void ScreenRefresh();

  void FillBox(std::uint8_t colour, std::uint8_t x, std::uint8_t y, std::uint8_t width,
               std::uint8_t height);
  void DrawPoint(std::uint8_t colour, std::uint8_t x, std::uint8_t y);
  void DrawLine(std::uint8_t colour, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                std::uint8_t y2);

  void SetFontType(int type);
  void SetTextPos(std::uint8_t x, std::uint8_t y) {
    TextX = x;
    TextY = y;
  }
  void SetTextColor(std::uint8_t colour) { TextColor = colour; }
  void SetTextBackColor(std::uint8_t colour) { TextBackColor = colour; }
  // Prints Shift-JIS text at the cursor, cell by cell, and moves the cursor on.
  void PrintText(std::string_view shift_jis);

  // The back buffer, for picture copies; MarkChanged after drawing into it directly.
  Surface& BackBuffer() { return back_buffer_; }
  const Surface& BackBuffer() const { return back_buffer_; }
  void MarkChanged() { changed_ = true; }
  bool Changed() const { return changed_; }

  std::array<platform::Pixel, 4> Palette{};
  std::array<std::int16_t, 3> CharWidth{};
  std::uint8_t TextColor = 0;
  std::uint8_t TextBackColor = 0;
  std::uint8_t FontType = 0;
  std::uint8_t TextX = 0;
  std::uint8_t TextY = 0;
  int FontPoints = 13;  // the size the current font type selected

 private:
  // Colour of an index; indices past the palette draw in its last entry.
  platform::Pixel Colour(std::uint8_t index) const { return Palette[index & 3]; }
  void DrawGlyph(std::string_view character, int left, int top);

  platform::Platform& platform_;
  GlyphFont& font_;
  Surface back_buffer_;
  bool changed_ = true;
};

}  // namespace kiv::handheld
