// Glyphs baked into a file and read back, as the browser's player draws them: each the Linux
// rasteriser's glyph, bit for bit and placed alike.

#include "platform/baked_glyphs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "handheld/screen.h"
#include "platform/glyph_rasteriser.h"

namespace kiv::testing {
namespace {

void ExpectSameGlyph(const platform::Glyph& actual, const platform::Glyph& expected,
                     const std::string& what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.width, expected.width) << what;
  EXPECT_EQ(actual.rows, expected.rows) << what;
  EXPECT_EQ(actual.bits, expected.bits) << what;
}

TEST(BakedGlyphs, GlyphsReadBackAsTheRasteriserDrewThem) {
  platform::GlyphRasteriser rasteriser;
  // A blank, ASCII, half-width and full-width kana, a kanji, the page prompt, the replacement
  // character: widths that fill their last byte and widths that do not.
  const char32_t characters[] = {U' ',      U'A',      U'g',      U'\uFF76',
                                 U'\u304B', U'\u6F22', U'\u25BC', U'\uFFFD'};
  std::vector<platform::BakedGlyph> baked;
  for (const int points : handheld::kFontPoints) {
    for (const char32_t c : characters)
      baked.push_back({points, c, rasteriser.Rasterise(c, points)});
  }
  const platform::BakedGlyphs read(platform::WriteBakedGlyphs(baked));
  EXPECT_EQ(read.Count(), baked.size());
  for (const auto& expected : baked) {
    const auto glyph = read.Find(expected.points, expected.code_point);
    const std::string what = "U+" + std::to_string(unsigned(expected.code_point)) + " at " +
                             std::to_string(expected.points) + " points";
    ASSERT_TRUE(glyph) << what;
    ExpectSameGlyph(*glyph, expected.glyph, what);
  }
  EXPECT_FALSE(read.Find(13, U'\u00E9')) << "a character that was not baked";
  EXPECT_FALSE(read.Find(12, U'A')) << "a size that was not baked";
}

TEST(BakedGlyphs, NegativeOffsetsAndAFileCutShort) {
  platform::Glyph glyph;
  glyph.left = -2;
  glyph.top = -1;
  glyph.width = 3;
  glyph.rows = 3;
  glyph.bits = {1, 0, 1, 0, 1, 0, 1, 1, 1};
  const platform::BakedGlyph baked[] = {{21, U'x', glyph}};
  const std::string file = platform::WriteBakedGlyphs(baked);
  const auto read = platform::BakedGlyphs(file).Find(21, U'x');
  ASSERT_TRUE(read);
  ExpectSameGlyph(*read, glyph, "x");
  EXPECT_THROW(platform::BakedGlyphs(file.substr(0, file.size() - 1)), std::runtime_error);
  EXPECT_THROW(platform::BakedGlyphs(file.substr(0, 20)), std::runtime_error);
  EXPECT_THROW(platform::BakedGlyphs("KIVCP932" + file.substr(8)), std::runtime_error);
}

}  // namespace
}  // namespace kiv::testing
