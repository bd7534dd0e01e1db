/*
 * Passes drawing calls to a real handheld screen on a headless platform, then compares its back
 * buffer with the pixels a window showed. The drawing methods return the object so that calls can
 * be chained, and their order matters, as Frame blanks what was drawn beneath it. SameScreen stops
 * at the first mismatch.
 */
#include "reference_screen.h"

#include <string>

namespace kiv::testing {

// The platform and the font are declared before the screen, so both exist when it takes them.
ReferenceScreen::ReferenceScreen() : screen_(platform_, font_) {
  screen_.ScreenInit();
}

ReferenceScreen& ReferenceScreen::Fill(std::uint8_t colour) {
  screen_.FillBox(colour, 0, 0, 128, 88);
  return *this;
}

ReferenceScreen& ReferenceScreen::Frame() {
  screen_.FillBox(3, 0, 56, 128, 32);
  // Insetting the second box by one pixel on each side leaves a border of colour 3; the frame
  // spans rows 56 to 87.
  screen_.FillBox(0, 1, 57, 126, 30);
  return *this;
}

ReferenceScreen& ReferenceScreen::Text(int x, int y, std::string_view utf8) {
  return Bytes(x, y, Sjis(utf8));
}

ReferenceScreen& ReferenceScreen::Bytes(int x, int y, std::string_view shift_jis) {
  screen_.SetTextPos(std::uint8_t(x), std::uint8_t(y));
  screen_.PrintText(shift_jis);
  return *this;
}

ReferenceScreen& ReferenceScreen::Prompt() {
  return Text(114, 77, "▼");
}

ReferenceScreen& ReferenceScreen::ErrorScreen(std::string_view label_utf8,
                                              std::string_view detail_utf8) {
  return Text(4, 57, "ｴﾗｰ!(" + std::string(label_utf8) + ")")
      .Text(4, 67, detail_utf8)
      .Text(4, 77, "Aﾎﾞﾀﾝ:強制終了")
      .Prompt();
}

::testing::AssertionResult SameScreen(const std::vector<platform::Pixel>& shown,
                                      const ReferenceScreen& expected, std::string_view name) {
  const std::string prefix = std::string(name) + ": ";
  if (shown.empty()) return ::testing::AssertionFailure() << prefix << "nothing was shown";
  // Equal sizes keep the index valid in both pictures.
  if (shown.size() != expected.Pixels().size()) {
    return ::testing::AssertionFailure() << prefix << "the window showed " << shown.size()
                                         << " pixels, not " << expected.Pixels().size();
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != expected.Pixels()[i]) {
      // The window doubles the logical screen, hence the halving: window pixel 7,5 is logical 3,2.
      const std::size_t x = i % platform::kWindowWidth, y = i / platform::kWindowWidth;
      return ::testing::AssertionFailure()
             << prefix << "first difference at logical pixel " << x / 2 << "," << y / 2 << "; see "
             << DumpScreen(shown, std::string(name) + "-shown") << " and "
             << DumpScreen(expected.Pixels(), std::string(name) + "-expected");
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameScreen(const ScenarioRun& run, const ReferenceScreen& expected,
                                      std::string_view name) {
  return SameScreen(run.platform.Shown(), expected, name);
}

}  // namespace kiv::testing
