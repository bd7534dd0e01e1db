#include "handheld/window_icon.h"

namespace kiv::handheld {

WindowIcon MakeWindowIcon() {
  constexpr int kSize = 32;
  constexpr platform::IconPixel kClear = 0x00000000, kBody = 0xFF555555, kScreen = 0xFFAAAAAA,
                                kText = 0xFF000000, kButton = 0xFFFFFFFF;
  WindowIcon icon{kSize, std::vector<platform::IconPixel>(kSize * kSize, kClear)};
  auto fill = [&](int left, int top, int right, int bottom, platform::IconPixel colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) icon.pixels[y * kSize + x] = colour;
    }
  };
  fill(3, 1, 28, 30, kBody);    // the handheld's case
  fill(6, 4, 25, 17, kScreen);  // its screen
  fill(8, 7, 19, 8, kText);     // two lines of story text
  fill(8, 11, 16, 12, kText);
  fill(22, 14, 23, 15, kText);  // the page prompt
  fill(8, 21, 9, 26, kButton);  // the pad's cross
  fill(6, 23, 11, 24, kButton);
  fill(19, 23, 21, 25, kButton);  // A and X
  fill(23, 20, 25, 22, kButton);
  return icon;
}

}  // namespace kiv::handheld
