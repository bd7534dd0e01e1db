#include <string>

#include "common/shift_jis.h"
#include "handheld/pad.h"
#include "scenario/module1.h"
#include "scenario/texts.h"

namespace kiv::scenario {

namespace {

// The screen's own words, for whoever started the monitor from a terminal or an editor: the
// line in the form compilers use, so an editor can jump to it, then what the first two rows
// of the screen say (the third is only the prompt). A label of megabytes is quoted in part,
// as a message box quotes it.
std::string ErrorLine(int line, std::string_view title, std::string_view detail) {
  return std::string(kScriptFileName) + ":" + std::to_string(line) +
         ": error: " + sjis::ToUtf8Excerpt(title, sjis::kExcerptBytes) + " " +
         sjis::ToUtf8Excerpt(detail, sjis::kExcerptBytes);
}

}  // namespace

void Module1::ShowScenarioError() {
  ShowScenarioErrorFor(ScriptLine());
}

void Module1::ShowScenarioErrorFor(int line) {
  auto& screen = duvix_.screen();
  error_screen_line_ = line;
  const std::string title = texts::ErrorTitleOpen() + current_label_ + ")";
  DrawMessageFrame();
  screen.SetTextPos(4, 57);
  screen.PrintText(title);
  screen.SetTextPos(4, 67);
  screen.PrintText(error_detail_);
  screen.SetTextPos(4, 77);
  screen.PrintText(texts::ForcedEnd());
  screen.SetTextPos(114, 77);
  screen.PrintText(texts::PagePrompt());
  screen.ScreenRefresh();
  duvix_.platform().WriteErrorLine(ErrorLine(line, title, error_detail_));
  if (observer_) observer_->WaitBegan(*this, WaitBegin(WaitKind::ErrorScreen));
  // A key still held from before must be let go first, so only a fresh press of A ends it.
  while (duvix_.ReadPad() != 0) duvix_.PumpEvents();
  handheld::PadBits pad = 0;
  while (!((pad = duvix_.ReadPad()) & handheld::PAD_A)) duvix_.PumpEvents();
  if (observer_) observer_->WaitEnded(*this, WaitEnd(WaitKind::ErrorScreen, pad));
  // A script error is a failure of the run, whoever started it: a build step or a script
  // that runs the monitor learns of it from the status.
  Shutdown(1);
}

}  // namespace kiv::scenario
