#include "handheld/pad.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/texts.h"

namespace kiv::scenario {

void Module1::DrawMessageFrame() {
  auto& screen = duvix_.screen();
  screen.FillBox(3, 0, 56, 128, 32);
  screen.FillBox(0, 1, 57, 126, 30);
}

void Module1::ShowScenarioError() {
  auto& screen = duvix_.screen();
  DrawMessageFrame();
  screen.SetTextPos(4, 57);
  screen.PrintText(texts::ErrorTitleOpen() + CurrentLabel + ")");
  screen.SetTextPos(4, 67);
  screen.PrintText(ErrorDetail);
  screen.SetTextPos(4, 77);
  screen.PrintText(texts::ForcedEnd());
  screen.SetTextPos(114, 77);
  screen.PrintText(texts::PagePrompt());
  screen.ScreenRefresh();
  // A key still held from before must be let go first, so only a fresh press of A ends it.
  while (duvix_.ReadPad() != 0) duvix_.PumpEvents();
  while (!(duvix_.ReadPad() & handheld::PAD_A)) duvix_.PumpEvents();
  Shutdown();
}

void Module1::Shutdown(int exit_status) {
  ScenarioFile.Close();
  duvix_.music().PlayBgm("");
  throw ShutdownRequest{exit_status};
}

}  // namespace kiv::scenario
