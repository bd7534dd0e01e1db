#include <string_view>

#include "common/app_folder.h"
#include "common/file_name_map.h"
#include "common/utf8_path.h"
#include "scenario/command_table.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/number_rule.h"
#include "scenario/texts.h"

namespace kiv::scenario {

Module1::Module1(handheld::Mod_Duvix& duvix, std::filesystem::path folder)
    : duvix_(duvix), folder_(std::move(folder)) {}

void Module1::RunScenario(const RunStart& start) {
  current_label_ = "*START";
  scenario_file_.Open(InFolder(folder_, kScriptFileName));
  end_flag_ = false;
  scenario_file_.Rewind();
  switches_.fill(0);
  for (const int number : start.switches_on) {
    if (number >= 0 && std::size_t(number) < kSwitchCount) SetSwitchTold(std::size_t(number), 1);
  }
  JumpToLabel(start.label);
  while (!RunOneField()) {
  }
  if (observer_) observer_->WaitBegan(*this, WaitBegin(WaitKind::End));
  Shutdown();
}

void Module1::Shutdown(int exit_status) {
  if (observer_) observer_->RunEnding(*this);
  scenario_file_.Close();
  duvix_.music().PlayBgm("");
  throw ShutdownRequest{exit_status};
}

bool Module1::RunOneField() {
  ReadField();
  if (const CommandEntry* entry = FindCommand(current_line_)) {
    (this->*entry->handler)();
  } else if (!current_line_.empty() && current_line_.front() == '*') {
    current_label_ = current_line_;
    if (observer_) observer_->LabelEntered(*this, LabelEntry(current_label_));
  }
  if (scenario_file_.AtEnd()) end_flag_ = true;
  duvix_.PumpEvents();
  duvix_.screen().ScreenRefresh();
  return end_flag_;
}

void Module1::ReadField() {
  current_line_ = scenario_file_.ReadField();
}

void Module1::JumpToLabel(std::string label) {
  // Where the jump was asked for, before the search reads on from the script's start.
  const std::optional<std::size_t> asked_at = scenario_file_.FieldStart();
  // Only a field that starts with "*" is a label; the search reads the script from its start.
  const bool found = !label.empty() && label.front() == '*' && scenario_file_.SeekField(label);
  if (!found) {
    error_detail_ = label + texts::IsMissing();
    // The search has read to the end: the mistake is where the jump was asked for, or, for
    // the first jump to "*init", the script's start, where that label belongs.
    ShowScenarioErrorFor(asked_at ? scenario_file_.LineAt(*asked_at) : 1);
  }
  current_line_ = label;
  current_label_ = std::move(label);
  if (observer_) {
    observer_->LabelEntered(*this, LabelEntry(current_label_, asked_at));
  }
}

void Module1::DoExit() {
  end_flag_ = true;
}

// The "/msg" row: the message, then the save or the load its page wait was asked for.
void Module1::DoMsg() {
  message_result_ = MessageWindow();
  if (message_result_ == 1) SaveData();
  if (message_result_ == 2) LoadData();
}

void Module1::DoGo() {
  ReadField();
  JumpToLabel("*" + current_line_);
}

void Module1::DoDelay() {
  ReadField();
  const std::int32_t ms = NumberAsInt32(current_line_);
  // Zero or less does not wait at all, so it is no wait to tell of.
  const bool told = observer_ && ms > 0;
  if (told) observer_->WaitBegan(*this, WaitBegin(WaitKind::Delay, ms));
  duvix_.WaitMs(ms);
  if (told) observer_->WaitEnded(*this, WaitEnd(WaitKind::Delay));
}

void Module1::DoFill() {
  ReadField();
  std::int16_t colour = NumberAsInt16(current_line_);
  if (colour < 0 || colour > 3) colour = 0;
  duvix_.screen().FillBox(std::uint8_t(colour), 0, 0, 128, 88);
  duvix_.screen().ScreenRefresh();
}

void Module1::DoBgm() {
  ReadField();
  // The name is the author's (Shift-JIS, maybe with "\" and the wrong case): it becomes a
  // local path here, at the edge, and the device is asked for that path (as UTF-8 text).
  const std::filesystem::path file = MapScriptFileName(folder_, current_line_ + ".mid");
  duvix_.music().PlayBgm(Utf8FromPath(file));
  duvix_.music().BgmActive = true;
  duvix_.music().EnableBgmCheck(true, duvix_.GetTicks());
  if (observer_) observer_->MusicStarted(*this, current_line_, file);
}

void Module1::DoStopBgm() {
  duvix_.music().PlayBgm("");
  duvix_.music().EnableBgmCheck(false, duvix_.GetTicks());
  if (observer_) observer_->MusicStopped(*this);
}

}  // namespace kiv::scenario
