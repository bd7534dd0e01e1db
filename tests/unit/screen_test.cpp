#include "handheld/screen.h"

#include <gtest/gtest.h>

#include <set>

#include "common/shift_jis.h"
#include "platform/headless/headless_platform.h"
#include "scenario_harness.h"

namespace kiv::handheld {
namespace {

constexpr platform::Pixel kWhite = 0xFFFFFF, kLightGrey = 0xAAAAAA, kDarkGrey = 0x555555,
                          kBlack = 0x000000;

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : screen(platform, font) { screen.ScreenInit(); }

  platform::Pixel WindowAt(int x, int y) const { return screen.BackBuffer().At(x, y); }

  // The window rectangle from (left, top) to (right, bottom) inclusive holds only `colour`,
  // and the one-pixel ring around it (where on the buffer) holds none of it.
  void ExpectExactBox(int left, int top, int right, int bottom, platform::Pixel colour) {
    for (int y = top - 1; y <= bottom + 1; ++y) {
      for (int x = left - 1; x <= right + 1; ++x) {
        if (!screen.BackBuffer().Contains(x, y)) continue;
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        EXPECT_EQ(WindowAt(x, y) == colour, inside) << "window pixel " << x << "," << y;
      }
    }
  }

  // Colours found in the window rectangle, inclusive.
  std::set<platform::Pixel> ColoursIn(int left, int top, int right, int bottom) const {
    std::set<platform::Pixel> colours;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) colours.insert(WindowAt(x, y));
    }
    return colours;
  }

  platform::HeadlessPlatform platform;
  GlyphFont font;
  Screen screen;
};

TEST_F(ScreenTest, InitSetsTheStartStateAndAWhiteScreen) {
  EXPECT_EQ(screen.Palette,
            (std::array<platform::Pixel, 4>{kWhite, kLightGrey, kDarkGrey, kBlack}));
  EXPECT_EQ(screen.CharWidth, (std::array<std::int16_t, 3>{5, 8, 4}));
  EXPECT_EQ(screen.TextColor, 3);
  EXPECT_EQ(screen.TextBackColor, 0);
  EXPECT_EQ(screen.FontType, 0);
  EXPECT_EQ(screen.FontPoints, 13);
  EXPECT_EQ(screen.TextX, 0);
  EXPECT_EQ(screen.TextY, 0);
  EXPECT_EQ(ColoursIn(0, 0, 255, 175), std::set<platform::Pixel>{kWhite});
}

TEST_F(ScreenTest, BoxesAndPointsCoverExactlyTheirLogicalBlocks) {
  screen.FillBox(3, 10, 20, 1, 1);
  ExpectExactBox(20, 40, 21, 41, kBlack);
  screen.DrawPoint(2, 30, 5);
  ExpectExactBox(60, 10, 61, 11, kDarkGrey);
  screen.FillBox(1, 100, 60, 28, 28);  // up to the screen's far corner
  ExpectExactBox(200, 120, 255, 175, kLightGrey);
}

TEST_F(ScreenTest, MessageFrameIsOneLogicalPixelWide) {
  screen.FillBox(3, 0, 56, 128, 32);
  screen.FillBox(0, 1, 57, 126, 30);
  EXPECT_EQ(ColoursIn(2, 114, 253, 173), std::set<platform::Pixel>{kWhite});
  for (int y = 112; y <= 175; ++y) {
    for (int x : {0, 1, 254, 255}) EXPECT_EQ(WindowAt(x, y), kBlack) << x << "," << y;
  }
  for (int x = 0; x <= 255; ++x) {
    for (int y : {112, 113, 174, 175}) EXPECT_EQ(WindowAt(x, y), kBlack) << x << "," << y;
  }
  EXPECT_EQ(ColoursIn(0, 0, 255, 111), std::set<platform::Pixel>{kWhite});
}

TEST_F(ScreenTest, LinesAreMadeOfLogicalBlocksBetweenTheirEnds) {
  screen.DrawLine(3, 2, 3, 6, 3);
  ExpectExactBox(4, 6, 13, 7, kBlack);
  screen.DrawLine(2, 50, 10, 50, 12);
  ExpectExactBox(100, 20, 101, 25, kDarkGrey);
}

TEST_F(ScreenTest, TwoHalfWidthLettersFillTwoCellsAndMoveTheCursor) {
  screen.SetTextPos(4, 57);
  screen.FillBox(2, 0, 50, 128, 38);  // grey under the text shows the cells
  screen.PrintText("AB");
  EXPECT_EQ(screen.TextX, 14);
  EXPECT_EQ(screen.TextY, 57);
  // Each cell is white with black glyph pixels and nothing else; the grey around is untouched.
  EXPECT_EQ(ColoursIn(8, 114, 17, 133), (std::set<platform::Pixel>{kWhite, kBlack}));
  EXPECT_EQ(ColoursIn(18, 114, 27, 133), (std::set<platform::Pixel>{kWhite, kBlack}));
  EXPECT_EQ(ColoursIn(6, 112, 7, 135), std::set<platform::Pixel>{kDarkGrey});
  EXPECT_EQ(ColoursIn(28, 112, 31, 135), std::set<platform::Pixel>{kDarkGrey});
  EXPECT_EQ(ColoursIn(8, 134, 27, 135), std::set<platform::Pixel>{kDarkGrey});
}

TEST_F(ScreenTest, EmptyTextDrawsNothingAndKeepsTheCursor) {
  screen.SetTextPos(30, 40);
  screen.PrintText("");
  EXPECT_EQ(screen.TextX, 30);
  EXPECT_EQ(screen.TextY, 40);
  EXPECT_EQ(ColoursIn(0, 0, 255, 175), std::set<platform::Pixel>{kWhite});
}

TEST_F(ScreenTest, PromptAtTheRowEndFillsAFullWidthCellAndWraps) {
  screen.FillBox(2, 0, 0, 128, 88);
  screen.SetTextPos(114, 77);
  screen.PrintText(sjis::FromUtf8("▼"));
  EXPECT_EQ(screen.TextX, 0);
  EXPECT_EQ(screen.TextY, 87);
  EXPECT_EQ(ColoursIn(228, 154, 247, 173), (std::set<platform::Pixel>{kWhite, kBlack}));
  EXPECT_EQ(ColoursIn(248, 154, 255, 173), std::set<platform::Pixel>{kDarkGrey});
}

TEST_F(ScreenTest, FullWidthAdvanceAndWrapFollowTheFontType) {
  const std::string full_width = sjis::FromUtf8("字");
  struct Case {
    int type;
    int advance;
  };
  for (const Case& c : {Case{0, 10}, Case{1, 16}, Case{2, 8}}) {
    screen.SetFontType(c.type);
    screen.SetTextPos(0, 0);
    screen.PrintText(full_width);
    EXPECT_EQ(screen.TextX, c.advance) << c.type;
    EXPECT_EQ(screen.TextY, 0) << c.type;
    screen.SetTextPos(120, 10);
    screen.PrintText(full_width);
    EXPECT_EQ(screen.TextX, 0) << c.type;
    EXPECT_EQ(screen.TextY, 10 + c.advance) << c.type;
  }
  screen.SetFontType(3);  // no such size: the size stays, the type is stored
  EXPECT_EQ(screen.FontType, 3);
  EXPECT_EQ(screen.FontPoints, 7);
}

TEST_F(ScreenTest, WrapComesAfterTheCharacterThatPassesTheRowEnd) {
  screen.SetTextPos(117, 57);
  screen.PrintText("abc");
  EXPECT_EQ(screen.TextX, 5);  // "a" at 117, "b" at 122 wraps, "c" at (0, 67)
  EXPECT_EQ(screen.TextY, 67);
  EXPECT_EQ(ColoursIn(0, 134, 9, 153).count(kBlack), 1u) << "c drawn at (0, 67)";
  screen.SetTextPos(118, 20);
  screen.PrintText("a");
  EXPECT_EQ(screen.TextX, 0);
  EXPECT_EQ(screen.TextY, 30);
}

TEST_F(ScreenTest, TextStopsAfterTheWrapBelowTheScreen) {
  // From (4, 77): row 77 holds 24 cells to x 119, row 87 the next 25, then the wrap to 97
  // ends the text; the character after it is not drawn.
  screen.SetTextPos(4, 77);
  screen.PrintText(std::string(24 + 25, 'W') + "X");
  EXPECT_EQ(screen.TextX, 0);
  EXPECT_EQ(screen.TextY, 97);
  // Already below the screen: the first character is handled (off screen) and the text ends.
  screen.SetTextPos(10, 90);
  screen.PrintText("ab");
  EXPECT_EQ(screen.TextX, 15);
  EXPECT_EQ(screen.TextY, 90);
}

TEST_F(ScreenTest, TwoBlanksEraseAFullWidthCharacter) {
  screen.SetTextPos(4, 57);
  screen.PrintText(sjis::FromUtf8("●"));
  EXPECT_TRUE(ColoursIn(8, 114, 27, 133).contains(kBlack));
  screen.SetTextPos(4, 57);
  screen.PrintText("  ");
  EXPECT_EQ(ColoursIn(0, 0, 255, 175), std::set<platform::Pixel>{kWhite});
}

TEST_F(ScreenTest, GlyphsAreRealAndStayInThePalette) {
  screen.FillBox(1, 0, 0, 128, 88);
  screen.SetTextPos(0, 0);
  screen.PrintText(sjis::FromUtf8("あ漢ｱA"));
  // Each glyph leaves black pixels in its cell and no colour beyond the cell's white and black.
  for (int cell_left : {0, 20, 40}) {
    const int cell_right = cell_left == 40 ? 49 : cell_left + 19;
    const auto colours = ColoursIn(cell_left, 0, cell_right, 19);
    EXPECT_TRUE(colours.contains(kBlack)) << cell_left;
    EXPECT_EQ(colours, (std::set<platform::Pixel>{kWhite, kBlack})) << cell_left;
  }
  // Different characters give different pixels.
  auto cell = [&](int left) {
    std::vector<platform::Pixel> pixels;
    for (int y = 0; y < 20; ++y) {
      for (int x = left; x < left + 20; ++x) pixels.push_back(WindowAt(x, y));
    }
    return pixels;
  };
  EXPECT_NE(cell(0), cell(20));
}

TEST_F(ScreenTest, RefreshPresentsOnlyAChangedBuffer) {
  screen.ScreenRefresh();
  const int presented = platform.PresentCount();
  screen.ScreenRefresh();
  EXPECT_EQ(platform.PresentCount(), presented);
  screen.DrawPoint(3, 0, 0);
  screen.ScreenRefresh();
  EXPECT_EQ(platform.PresentCount(), presented + 1);
  EXPECT_EQ(platform.Shown()[0], kBlack);
}

}  // namespace
}  // namespace kiv::handheld
