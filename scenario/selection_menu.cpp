#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "handheld/pad.h"
#include "scenario/menu_layout.h"
#include "scenario/module1.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

constexpr std::int32_t kPollMs = 70;
// The menu's samples of the pad come right after its 70 ms wait, when the next poll is due: a
// sample that slept on until the desktop had news would hold a held direction's repeat back.
constexpr std::uint32_t kSampleAtOnce = 0;

const std::string& CursorMark() {
  static const std::string text = texts::Sjis("●");
  return text;
}

// Two half-width blanks cover the full-width cursor's cell exactly.
constexpr std::string_view kCursorBlank = "  ";

}  // namespace

void Module1::SelectMenu() {
  auto& screen = duvix_.screen();

  const MenuChoices menu = ReadMenuChoices([this] {
    ReadField();
    return current_line_;
  });
  const int count = menu.count;

  DrawMessageFrame();
  for (int j = 0; j < count; ++j) {
    screen.SetTextPos(kChoiceTextX, MenuRowY(j));
    screen.PrintText(menu.texts[j]);
  }
  int cursor = 0;
  screen.SetTextPos(kMenuCursorX, MenuRowY(cursor));
  screen.PrintText(CursorMark());
  screen.ScreenRefresh();

  // The cursor moves over the rows that hold a choice. A menu without choices still has its
  // cursor on the first row, and that row stands for the label read after "//", the only one
  // read: Up and Down there redraw the cursor in place, as in a menu of one choice, so A can
  // never reach a label that was not read.
  const int rows = std::max(count, 1);
  if (observer_) {
    observer_->WaitBegan(*this, WaitBegin({menu.texts.data(), std::size_t(count)}, rows, cursor));
  }

  // A button still held from before (the A that closed the last page) must not choose at once.
  while (duvix_.ReadPad() != 0) duvix_.PumpEvents();

  while (true) {
    const handheld::PadBits choosing = duvix_.ReadPad(kSampleAtOnce);
    if (choosing & handheld::PAD_A) {
      if (observer_) {
        WaitEnd end(WaitKind::Menu, choosing);
        end.chosen = cursor;
        observer_->WaitEnded(*this, end);
      }
      break;
    }
    // The direction is read from both samples together: the first takes in a tap that came
    // and went since the poll before (the pad reports a press since its last query once), and
    // the second would no longer see it. A held key reads the same in both.
    const handheld::PadBits direction = choosing | duvix_.ReadPad(kSampleAtOnce);
    int step = 0;
    if (direction & handheld::PAD_UP) step = -1;
    if (direction & handheld::PAD_DOWN) step = 1;
    if (step != 0) {
      screen.SetTextPos(kMenuCursorX, MenuRowY(cursor));
      screen.PrintText(kCursorBlank);
      cursor += step;
      if (cursor < 0) cursor = rows - 1;
      if (cursor == rows) cursor = 0;
      screen.SetTextPos(kMenuCursorX, MenuRowY(cursor));
      screen.PrintText(CursorMark());
    }
    screen.ScreenRefresh();
    duvix_.WaitMs(kPollMs);
  }

  JumpToLabel(menu.labels[cursor]);
}

}  // namespace kiv::scenario
