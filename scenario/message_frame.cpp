#include "scenario/module1.h"

namespace kiv::scenario {

// The framed message area over the bottom 32 rows: a white area of 126 x 30 inside a one-pixel
// black border, text rows at y 57, 67 and 77. The message window, the menu, the error screen
// and the notices of a save or a load all draw on it. It does not repaint the window.
void Module1::DrawMessageFrame() {
  auto& screen = duvix_.screen();
  screen.FillBox(3, 0, 56, 128, 32);
  screen.FillBox(0, 1, 57, 126, 30);
}

}  // namespace kiv::scenario
