#include <string_view>

#include "common/app_folder.h"
#include "common/file_name_map.h"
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
  const std::string_view field = CurrentLine;
  if (field == "/exit") {
    end_flag_ = true;
  } else if (field == "/msg") {
    message_result_ = MessageWindow();
    if (message_result_ == 1) SaveData();
    if (message_result_ == 2) LoadData();
  } else if (field == "/pic") {
    DoPic();
  } else if (field == "/bgm") {
    DoBgm();
  } else if (field == "/!") {
    DoStopBgm();
  } else if (field == "/go") {
    DoGo();
  } else if (field == "/delay") {
    DoDelay();
  } else if (field == "/sel") {
    SelectMenu();
  } else if (field == "/on") {
    SetSwitch(1);
  } else if (field == "/off") {
    SetSwitch(0);
  } else if (field == "/if" || field == "/iff") {
    BranchOnSwitch();
  } else if (field == "/fill") {
    DoFill();
  } else if (!field.empty() && field.front() == '*') {
    CurrentLabel = CurrentLine;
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
  // local path here, at the edge, and the device is asked for that path.
  const std::filesystem::path file = MapScriptFileName(folder_, CurrentLine + ".mid");
  duvix_.music().PlayBgm(file.string());
  duvix_.music().BgmActive = true;
  duvix_.music().EnableBgmCheck(true, duvix_.GetTicks());
}

void Module1::DoStopBgm() {
  duvix_.music().PlayBgm("");
  duvix_.music().EnableBgmCheck(false, duvix_.GetTicks());
}

}  // namespace kiv::scenario
