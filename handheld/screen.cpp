/*
 * Draws boxes, points, lines and text into a back buffer, two buffer pixels to each logical pixel
 * along both axes. Drawing sets changed_, and ScreenRefresh hands the buffer to the platform only
 * when that is set, then clears it. ScreenInit has to run before any drawing, since Palette and
 * CharWidth hold zeros until then.
 */
#include "handheld/screen.h"

#include <cstdlib>

#include "common/shift_jis.h"
#include "handheld/glyph_ink.h"
#include "handheld/text_cursor.h"

namespace kiv::handheld {

Screen::Screen(platform::Platform& platform, GlyphFont& font)
    : platform_(platform),
      font_(font),
      back_buffer_(platform::kWindowWidth, platform::kWindowHeight, 0xFFFFFF) {}

void Screen::ScreenInit() {
  Palette = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
  CharWidth = kCharWidths;
  TextColor = 3;
  TextBackColor = 0;
  FontType = 0;
  // Brings FontPoints back to 13 as well; the text cursor keeps its place.
  SetFontType(0);
  FillBox(0, 0, 0, 128, 88);
}

void Screen::ScreenRefresh() {
  if (!changed_) return;
  platform_.Present(back_buffer_.pixels);
  changed_ = false;
}

void Screen::FillBox(std::uint8_t colour, std::uint8_t x, std::uint8_t y, std::uint8_t width,
                     std::uint8_t height) {
  // The far edge is formed in a byte, as the handheld does; the rectangle then covers the
  // 2 x 2 blocks of exactly its logical pixels.
  const int right = 2 * std::uint8_t(x + width) - 1;
  const int bottom = 2 * std::uint8_t(y + height) - 1;
  // A sum past 255 wraps and can put the far edge before the near one, so min and max order the
  // corners: x 100 with width 200 gives 44, right is 87, and the fill runs from 87 to 200.
  back_buffer_.Fill(std::min(2 * x, right), std::min(2 * y, bottom), std::max(2 * x, right),
                    std::max(2 * y, bottom), Colour(colour));
  changed_ = true;
}

void Screen::DrawPoint(std::uint8_t colour, std::uint8_t x, std::uint8_t y) {
  back_buffer_.Fill(2 * x, 2 * y, 2 * x + 1, 2 * y + 1, Colour(colour));
  changed_ = true;
}

void Screen::DrawLine(std::uint8_t colour, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                      std::uint8_t y2) {
  // A two-pixel-wide line is the run of logical blocks between the two end points, both ends
  // included.
  int x = x1, y = y1;
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    back_buffer_.Fill(2 * x, 2 * y, 2 * x + 1, 2 * y + 1, Colour(colour));
    if (x == x2 && y == y2) break;
    // Taken once, so that both tests see the same error and a diagonal step can move x and y
    // together. From (0, 0) to (2, 1) the blocks are (0, 0), (1, 1) and (2, 1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  changed_ = true;
}

// A type outside the table is still stored, but the point size stays that of the last valid type.
void Screen::SetFontType(int type) {
  if (type >= 0 && type < int(kFontPoints.size())) FontPoints = kFontPoints[type];
  FontType = std::uint8_t(type);
}

void Screen::PrintText(std::string_view shift_jis) {
  // Font types past the table print in font type 0's cells.
  const int cell = FontType < CharWidth.size() ? CharWidth[FontType] : CharWidth[0];
  for (std::size_t offset = 0; offset < shift_jis.size();) {
    const std::size_t length = sjis::CharLengthAt(shift_jis, offset);
    const std::string_view character = shift_jis.substr(offset, length);
    offset += length;

    const int width_factor = sjis::IsFullWidth(character) ? 2 : 1;
    const int left = 2 * TextX;
    const int top = 2 * TextY;
    // The last buffer column of the cell, included in the fill: at TextX 0 with cell 5 it is 9 for
    // a half-width character and 19 for a full-width one.
    const std::int16_t right = std::int16_t(2 * (TextX + width_factor * cell - 1) + 1);
    const std::int16_t bottom = std::int16_t(2 * (TextY + 2 * cell - 1) + 1);
    back_buffer_.Fill(left, top, right, bottom, Colour(TextBackColor));
    DrawGlyph(character, left, top);
    changed_ = true;

    // Once the cursor is below the screen the rest of the string is dropped.
    if (!AdvanceTextCursor(TextX, TextY, width_factor * cell, 2 * cell)) return;
  }
}

void Screen::DrawGlyph(std::string_view character, int left, int top) {
  DrawGlyphInk(back_buffer_, font_.GlyphFor(character, FontPoints), left, top, Colour(TextColor));
}

}  // namespace kiv::handheld
