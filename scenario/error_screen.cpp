#include "handheld/pad.h"
#include "scenario/module1.h"
#include "scenario/texts.h"

namespace kiv::scenario {

void Module1::ShowScenarioError() {
  auto& screen = duvix_.screen();
  DrawMessageFrame();
  screen.SetTextPos(4, 57);
  screen.PrintText(texts::ErrorTitleOpen() + current_label_ + ")");
  screen.SetTextPos(4, 67);
  screen.PrintText(error_detail_);
  screen.SetTextPos(4, 77);
  screen.PrintText(texts::ForcedEnd());
  screen.SetTextPos(114, 77);
  screen.PrintText(texts::PagePrompt());
  screen.ScreenRefresh();
  if (observer_) observer_->WaitBegan(*this, WaitBegin(WaitKind::ErrorScreen));
  // A key still held from before must be let go first, so only a fresh press of A ends it.
  while (duvix_.ReadPad() != 0) duvix_.PumpEvents();
  handheld::PadBits pad = 0;
  while (!((pad = duvix_.ReadPad()) & handheld::PAD_A)) duvix_.PumpEvents();
  if (observer_) observer_->WaitEnded(*this, WaitEnd(WaitKind::ErrorScreen, pad));
  Shutdown();
}

}  // namespace kiv::scenario
