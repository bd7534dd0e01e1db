#include "handheld/glyph_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/shift_jis.h"

// What every system's glyphs must give the handheld's text cells, whatever face and
// rasteriser draw them: the pixels themselves differ between the systems, so they are held
// by golden screens on one system only.

namespace kiv::handheld {
namespace {

struct FontSize {
  int points;
  int half_width_cell;  // in logical pixels, twice that in window pixels
};
// The three font types' sizes and cells.
constexpr FontSize kFontSizes[] = {{13, 5}, {21, 8}, {7, 4}};

// Ink rows and columns that a glyph really covers, from its bits.
struct InkBox {
  int left = 0, top = 0, width = 0, rows = 0;
};

InkBox InkOf(const Glyph& glyph) {
  int left = glyph.width, right = -1, top = glyph.rows, bottom = -1;
  for (int y = 0; y < glyph.rows; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      if (!glyph.bits[std::size_t(y) * glyph.width + x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {glyph.left + left, glyph.top + top, right - left + 1, bottom - top + 1};
}

class GlyphFontTest : public ::testing::Test {
 protected:
  const Glyph& GlyphOf(std::string_view utf8, int points) {
    return font.GlyphFor(sjis::FromUtf8(utf8), points);
  }
  GlyphFont font;
};

// Full-width kana, kanji and the monitor's own marks; half-width letters (one with a descender)
// and katakana.
const std::vector<std::string> kFullWidth = {"あ", "ア", "漢", "字", "●", "▼"};
const std::vector<std::string> kHalfWidth = {"A", "g", "7", "ｱ"};

TEST_F(GlyphFontTest, EveryGlyphIsInkWithinItsCell) {
  for (const FontSize& size : kFontSizes) {
    const int height = 2 * 2 * size.half_width_cell;
    for (const auto& [characters, cell_width] :
         {std::pair(kFullWidth, 2 * 2 * size.half_width_cell),
          std::pair(kHalfWidth, 2 * size.half_width_cell)}) {
      for (const std::string& character : characters) {
        SCOPED_TRACE(character + " at " + std::to_string(size.points) + " points");
        const Glyph& glyph = GlyphOf(character, size.points);
        ASSERT_EQ(glyph.bits.size(), std::size_t(glyph.width) * std::size_t(glyph.rows));
        // Ink or none: no level of grey that would have to be blended.
        EXPECT_TRUE(std::all_of(glyph.bits.begin(), glyph.bits.end(),
                                [](std::uint8_t bit) { return bit <= 1; }));
        const InkBox ink = InkOf(glyph);
        EXPECT_GT(ink.width, 0);
        EXPECT_GE(ink.left, 0);
        EXPECT_GE(ink.top, 0);
        EXPECT_LE(ink.left + ink.width, cell_width);
        EXPECT_LE(ink.top + ink.rows, height);
      }
    }
  }
}

TEST_F(GlyphFontTest, SizesInPointsAreAtNinetySixDotsPerInch) {
  // A kanji fills most of its em square, which is points * 96 / 72 pixels high: 17, 28 and 9
  // pixels. Points taken for pixels, or the em taken for the whole line, would miss these.
  struct Case {
    int points;
    int least_rows, most_rows;
  };
  for (const Case& c : {Case{13, 14, 18}, Case{21, 23, 29}, Case{7, 7, 10}}) {
    const InkBox ink = InkOf(GlyphOf("漢", c.points));
    EXPECT_GE(ink.rows, c.least_rows) << c.points;
    EXPECT_LE(ink.rows, c.most_rows) << c.points;
    EXPECT_GE(ink.width, c.least_rows) << c.points;
  }
}

TEST_F(GlyphFontTest, JapaneseCharactersAreDrawnNotBoxes) {
  // A face without Japanese draws one and the same box (or nothing) for every character.
  for (const FontSize& size : kFontSizes) {
    for (std::size_t i = 0; i < kFullWidth.size(); ++i) {
      EXPECT_GT(InkOf(GlyphOf(kFullWidth[i], size.points)).width, 0) << kFullWidth[i];
      for (std::size_t j = i + 1; j < kFullWidth.size(); ++j) {
        EXPECT_NE(GlyphOf(kFullWidth[i], size.points).bits,
                  GlyphOf(kFullWidth[j], size.points).bits)
            << kFullWidth[i] << " and " << kFullWidth[j] << " at " << size.points << " points";
      }
    }
    // A half-width character is drawn narrower than a full-width one.
    EXPECT_LT(InkOf(GlyphOf("ｱ", size.points)).width, InkOf(GlyphOf("ア", size.points)).width);
  }
}

TEST_F(GlyphFontTest, BlanksHaveNoInk) {
  for (const FontSize& size : kFontSizes) {
    EXPECT_EQ(InkOf(GlyphOf(" ", size.points)).width, 0);
    EXPECT_EQ(InkOf(GlyphOf("　", size.points)).width, 0);
  }
}

}  // namespace
}  // namespace kiv::handheld
