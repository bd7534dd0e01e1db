#pragma once

// The screen as a test expects it, drawn by the handheld's own screen, and a comparison of it
// with what a run showed that names the first difference and leaves both pictures to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "handheld/glyph_font.h"
#include "handheld/screen.h"
#include "platform/headless/headless_platform.h"
#include "scenario_harness.h"

namespace kiv::testing {

// Starts as the screen after ScreenInit; each method draws one more part, in the order called.
// The screen refers to the platform and the font it owns, so it is neither copied nor moved:
// build it in place, or as a temporary within one expression.
class ReferenceScreen {
 public:
  ReferenceScreen();
  ReferenceScreen(const ReferenceScreen&) = delete;
  ReferenceScreen& operator=(const ReferenceScreen&) = delete;

  // The whole logical screen in one colour of the palette.
  ReferenceScreen& Fill(std::uint8_t colour);
  // The message frame over the bottom of the screen, blank inside.
  ReferenceScreen& Frame();
  ReferenceScreen& Text(int x, int y, std::string_view utf8);
  ReferenceScreen& Bytes(int x, int y, std::string_view shift_jis);
  // The page prompt in the frame's bottom right corner.
  ReferenceScreen& Prompt();
  // The error screen's texts and prompt, inside a frame drawn before.
  ReferenceScreen& ErrorScreen(std::string_view label_utf8, std::string_view detail_utf8);

  const std::vector<platform::Pixel>& Pixels() const { return screen_.BackBuffer().pixels; }

 private:
  platform::HeadlessPlatform platform_;
  handheld::GlyphFont font_;
  handheld::Screen screen_;
};

// Whether the window's pixels are those of the reference; when not, names the first logical
// pixel that differs and writes both pictures under `name` with DumpScreen.
::testing::AssertionResult SameScreen(const std::vector<platform::Pixel>& shown,
                                      const ReferenceScreen& expected, std::string_view name);
::testing::AssertionResult SameScreen(const ScenarioRun& run, const ReferenceScreen& expected,
                                      std::string_view name);

}  // namespace kiv::testing
