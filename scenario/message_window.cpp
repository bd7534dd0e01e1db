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

}  // namespace

// Shows the prompt, waits until every key is let go and then for A. Holding exactly the save
// or load combination counts too: with any further key it is ignored, so a stray press cannot
// save or load by accident.
int Module1::PageWait() {
  auto& screen = duvix_.screen();
  screen.SetTextPos(kPromptX, kPromptY);
  screen.PrintText(texts::PagePrompt());
  screen.ScreenRefresh();
  if (observer_) observer_->WaitBegan(*this, WaitBegin(WaitKind::Page));
  // A held from the page before must not turn this page too.
  while (duvix_.ReadPad() != 0) duvix_.PumpEvents();
  while (true) {
    const PadBits pad = duvix_.ReadPad();
    int result = -1;
    if (pad & handheld::PAD_A) {
      result = 0;
    } else if (pad == kSaveRequest) {
      result = 1;
    } else if (pad == kLoadRequest) {
      result = 2;
    }
    duvix_.PumpEvents();
    if (result >= 0) {
      if (observer_) {
        WaitEnd end(WaitKind::Page, pad);
        end.request = result;
        observer_->WaitEnded(*this, end);
      }
      return result;
    }
  }
}

int Module1::MessageWindow() {
  auto& screen = duvix_.screen();
  MessagePen pen;
  DrawMessageFrame();
  ReadField();
  while (current_line_ != "//") {
    duvix_.PumpEvents();
    // A copy, so the characters stay put whatever happens to the current line meanwhile.
    const std::string field = current_line_;
    int request = 0;
    const auto draw = [&](const MessageStep& step) {
      switch (step.kind) {
        case MessageStepKind::Print:
          screen.SetTextPos(std::uint8_t(step.x), std::uint8_t(step.y));
          screen.PrintText(step.text);
          return true;
        case MessageStepKind::PageWait:
          page_place_ = {true, std::size_t(step.text.data() - field.data()), step.x, step.y};
          request = PageWait();
          page_place_ = {};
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
