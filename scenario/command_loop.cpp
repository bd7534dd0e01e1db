#include <string_view>

#include "common/app_folder.h"
#include "common/file_name_map.h"
#include "common/utf8_path.h"
#include "scenario/command_table.h"
#include "scenario/module1.h"
#include "scenario/number_rule.h"
#include "scenario/texts.h"

namespace kiv::scenario {

Module1::Module1(handheld::Mod_Duvix& duvix, std::filesystem::path folder)
    : duvix_(duvix), folder_(std::move(folder)) {}

void Module1::RunScenario() {
  CurrentLabel = "*START";
  ScenarioFile.Open(InFolder(folder_, kScriptFileName));
  end_flag_ = false;
  ScenarioFile.Rewind();
  Switches.fill(0);
  JumpToLabel("*init");
  while (!RunOneField()) {
  }
  Shutdown();
}

bool Module1::RunOneField() {
  ReadField();
  const CommandEntry* entry = FindCommand(CurrentLine);
  if (entry == nullptr) {
    if (!CurrentLine.empty() && CurrentLine.front() == '*') {
      CurrentLabel = CurrentLine;
      if (label_entered_) label_entered_(CurrentLabel);
    }
  } else {
    switch (entry->command) {
      case Command::Exit:
        end_flag_ = true;
        break;
      case Command::Msg:
        message_result_ = MessageWindow();
        if (message_result_ == 1) SaveData();
        if (message_result_ == 2) LoadData();
        break;
      case Command::Pic:
        DoPic();
        break;
      case Command::Bgm:
        DoBgm();
        break;
      case Command::StopBgm:
        DoStopBgm();
        break;
      case Command::Go:
        DoGo();
        break;
      case Command::Delay:
        DoDelay();
        break;
      case Command::Sel:
        SelectMenu();
        break;
      case Command::On:
        SetSwitch(1);
        break;
      case Command::Off:
        SetSwitch(0);
        break;
      case Command::If:
      case Command::Iff:
        BranchOnSwitch();
        break;
      case Command::Fill:
        DoFill();
        break;
    }
  }
  if (ScenarioFile.AtEnd()) end_flag_ = true;
  duvix_.PumpEvents();
  duvix_.screen().ScreenRefresh();
  return end_flag_;
}

void Module1::ReadField() {
  CurrentLine = ScenarioFile.ReadField();
}

void Module1::JumpToLabel(std::string label) {
  // Only a field that starts with "*" is a label; the search reads the script from its start.
  const bool found = !label.empty() && label.front() == '*' && ScenarioFile.SeekField(label);
  if (!found) {
    ErrorDetail = label + texts::IsMissing();
    ShowScenarioError();
  }
  CurrentLine = label;
  CurrentLabel = std::move(label);
  if (label_entered_) label_entered_(CurrentLabel);
}

void Module1::DoGo() {
  ReadField();
  JumpToLabel("*" + CurrentLine);
}

void Module1::DoDelay() {
  ReadField();
  duvix_.WaitMs(NumberAsInt32(CurrentLine));
}

void Module1::DoFill() {
  ReadField();
  std::int16_t colour = NumberAsInt16(CurrentLine);
  if (colour < 0 || colour > 3) colour = 0;
  duvix_.screen().FillBox(std::uint8_t(colour), 0, 0, 128, 88);
  duvix_.screen().ScreenRefresh();
}

void Module1::DoBgm() {
  ReadField();
  // The name is the author's (Shift-JIS, maybe with "\" and the wrong case): it becomes a
  // local path here, at the edge, and the device is asked for that path (as UTF-8 text).
  const std::filesystem::path file = MapScriptFileName(folder_, CurrentLine + ".mid");
  duvix_.music().PlayBgm(Utf8FromPath(file));
  duvix_.music().BgmActive = true;
  duvix_.music().EnableBgmCheck(true, duvix_.GetTicks());
}

void Module1::DoStopBgm() {
  duvix_.music().PlayBgm("");
  duvix_.music().EnableBgmCheck(false, duvix_.GetTicks());
}

}  // namespace kiv::scenario
