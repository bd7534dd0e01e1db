// The icon the monitor gives its window, as the platform receives it.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "scenario_harness.h"

namespace kiv::testing {
namespace {

// The handheld in the four greys ('0' white .. '3' black) on a clear ground ('.').
constexpr std::array<std::string_view, 32> kIcon = {
    "................................", "...22222222222222222222222222...",
    "...22222222222222222222222222...", "...22222222222222222222222222...",
    "...22211111111111111111111222...", "...22211111111111111111111222...",
    "...22211111111111111111111222...", "...22211333333333333111111222...",
    "...22211333333333333111111222...", "...22211111111111111111111222...",
    "...22211111111111111111111222...", "...22211333333333111111111222...",
    "...22211333333333111111111222...", "...22211111111111111111111222...",
    "...22211111111111111113311222...", "...22211111111111111113311222...",
    "...22211111111111111111111222...", "...22211111111111111111111222...",
    "...22222222222222222222222222...", "...22222222222222222222222222...",
    "...22222222222222222222000222...", "...22222002222222222222000222...",
    "...22222002222222222222000222...", "...22200000022222220002222222...",
    "...22200000022222220002222222...", "...22222002222222220002222222...",
    "...22222002222222222222222222...", "...22222222222222222222222222...",
    "...22222222222222222222222222...", "...22222222222222222222222222...",
    "...22222222222222222222222222...", "................................",
};

// Runs a script to its end, then compares the icon the platform was handed with the drawing above,
// pixel by pixel. The size checks are assertions because the loops index 32 by 32 pixels: a
// smaller icon must stop the test before it is read out of bounds.
TEST(WindowIcon, IsTheHandheldInOpaqueGreysOnAClearGround) {
  ScenarioRun run;
  // The shortest run will do, since the script itself draws nothing and the icon is read only
  // after the run has ended.
  run.WriteScript(ScriptLines({"*init", "/exit"}));
  ASSERT_EQ(run.Run(), 0);
  ASSERT_EQ(run.platform.IconSize(), 32);
  const std::vector<platform::IconPixel>& icon = run.platform.Icon();
  ASSERT_EQ(icon.size(), 32u * 32u);
  // The top byte is alpha, here FF for opaque, and the position in the array is the digit used in
  // the drawing.
  constexpr platform::IconPixel kGreys[] = {0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555, 0xFF000000};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const char expected = kIcon[std::size_t(y)][std::size_t(x)];
      // Pixels lie row by row from the top left: x 3, y 1 is entry 1 * 32 + 3 = 35.
      const platform::IconPixel pixel = icon[std::size_t(y) * 32 + std::size_t(x)];
      if (expected == '.') {
        // Only the alpha byte decides that the desktop shows through.
        EXPECT_EQ(pixel >> 24, 0u) << "pixel " << x << "," << y;
      } else {
        // The digit's distance from '0' picks the grey: '2' gives entry 2, 0xFF555555. The whole
        // value is compared, so a right grey with a wrong alpha fails too.
        EXPECT_EQ(pixel, kGreys[expected - '0']) << "pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace kiv::testing
