#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/shift_jis.h"
#include "handheld/pad.h"
#include "scenario/module1.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

using handheld::PadBits;

// Layout of the message window in logical pixels: three text rows inside the frame, with the
// page prompt in the bottom right corner.
constexpr std::int16_t kLeftMargin = 4;
constexpr std::int16_t kTopRow = 57;
constexpr std::int16_t kLastRow = 77;
constexpr std::int16_t kRowPitch = 10;
constexpr std::int16_t kHalfWidthAdvance = 5;
constexpr std::int16_t kFullWidthAdvance = 10;
constexpr std::int16_t kRowBreakAfter = 114;  // a row breaks once x has passed this
constexpr std::int16_t kLastRowCut = 104;     // the last row stops before the prompt's place
constexpr std::uint8_t kPromptX = 114;
constexpr std::uint8_t kPromptY = 77;

// Text that runs on past the last row would land on the frame's bottom edge (row 87) and off
// the screen, where the handheld cannot show it either. Such characters are not drawn, so the
// frame stays whole and the author sees exactly the part of the page that the handheld shows,
// and the row is held at this one row below the frame instead of growing with every further
// field, so it can never wrap around the byte and land on the picture above the frame. Layout
// goes on as usual otherwise: a page wait still shows its prompt and a "\c" brings the text
// back to the top row.
constexpr std::int16_t kBelowFrame = kLastRow + kRowPitch;

constexpr PadBits kSaveRequest = handheld::PAD_CTRL | handheld::PAD_DOWN;  // 68
constexpr PadBits kLoadRequest = handheld::PAD_CTRL | handheld::PAD_UP;    // 65

std::int16_t NextRow(std::int16_t y) {
  return y >= kLastRow ? kBelowFrame : std::int16_t(y + kRowPitch);
}

// Shows the prompt, waits until every key is let go and then for A; returns 0 for A, or the
// save (1) or load (2) request held instead. Holding exactly the combination counts: with any
// further key it is ignored, so a stray press cannot save or load by accident.
int PageWait(handheld::Mod_Duvix& duvix) {
  auto& screen = duvix.screen();
  screen.SetTextPos(kPromptX, kPromptY);
  screen.PrintText(texts::PagePrompt());
  screen.ScreenRefresh();
  // A held from the page before must not turn this page too.
  while (duvix.ReadPad() != 0) duvix.PumpEvents();
  while (true) {
    const PadBits pad = duvix.ReadPad();
    int result = -1;
    if (pad & handheld::PAD_A) {
      result = 0;
    } else if (pad == kSaveRequest) {
      result = 1;
    } else if (pad == kLoadRequest) {
      result = 2;
    }
    duvix.PumpEvents();
    if (result >= 0) return result;
  }
}

}  // namespace

int Module1::MessageWindow() {
  auto& screen = duvix_.screen();
  std::int16_t x = kLeftMargin;
  std::int16_t y = kTopRow;
  bool keep_row = false;
  DrawMessageFrame();
  ReadField();
  while (CurrentLine != "//") {
    duvix_.PumpEvents();
    // A copy, so the characters stay put whatever happens to CurrentLine meanwhile.
    const std::string field = CurrentLine;
    const std::vector<std::string_view> characters = sjis::SplitCharacters(field);
    const std::size_t count = characters.size();
    for (std::size_t i = 0; i < count; ++i) {
      keep_row = false;
      const bool escape = characters[i] == "\\" && i + 1 < count;
      if (escape && characters[i + 1] == "n") {
        if (const int request = PageWait(duvix_); request != 0) return request;
        ++i;
      } else if (escape && characters[i + 1] == "c") {
        x = kLeftMargin;
        y = kTopRow;
        keep_row = true;
        DrawMessageFrame();
        ++i;
      } else {
        if (y <= kLastRow) {
          screen.SetTextPos(std::uint8_t(x), std::uint8_t(y));
          screen.PrintText(characters[i]);
        }
        x += sjis::IsFullWidth(characters[i]) ? kFullWidthAdvance : kHalfWidthAdvance;
        if (x >= kLastRowCut && y == kLastRow) break;
        if (x > kRowBreakAfter) {
          x = kLeftMargin;
          y = NextRow(y);
        }
      }
    }
    x = kLeftMargin;
    if (!keep_row) y = NextRow(y);
    screen.ScreenRefresh();
    ReadField();
  }
  return 0;
}

}  // namespace kiv::scenario
