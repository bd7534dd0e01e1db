#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/shift_jis.h"
#include "handheld/pad.h"
#include "scenario/message_layout.h"
#include "scenario/module1.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

using handheld::PadBits;

constexpr std::uint8_t kPromptX = 114;
constexpr std::uint8_t kPromptY = 77;

constexpr PadBits kSaveRequest = handheld::PAD_CTRL | handheld::PAD_DOWN;  // 68
constexpr PadBits kLoadRequest = handheld::PAD_CTRL | handheld::PAD_UP;    // 65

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
  MessagePen pen;
  DrawMessageFrame();
  ReadField();
  while (CurrentLine != "//") {
    duvix_.PumpEvents();
    // A copy, so the characters stay put whatever happens to CurrentLine meanwhile.
    const std::string field = CurrentLine;
    int request = 0;
    const auto draw = [&](const MessageStep& step) {
      switch (step.kind) {
        case MessageStepKind::Print:
          screen.SetTextPos(std::uint8_t(step.x), std::uint8_t(step.y));
          screen.PrintText(step.text);
          return true;
        case MessageStepKind::PageWait:
          request = PageWait(duvix_);
          return request == 0;
        case MessageStepKind::Clear:
          DrawMessageFrame();
          return true;
        case MessageStepKind::Hidden:
        case MessageStepKind::Cut:
          return true;
      }
      return true;
    };
    if (!LayOutMessageField(field, pen, draw)) return request;
    EndMessageField(pen);
    screen.ScreenRefresh();
    ReadField();
  }
  return 0;
}

}  // namespace kiv::scenario
