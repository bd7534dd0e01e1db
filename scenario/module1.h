#pragma once

// The scenario interpreter, one object per run: it reads the script field by field, follows
// labels and jumps, runs the commands, keeps the switches and the current label, shows script
// errors, saves and loads. It draws, waits and plays only through the handheld layer.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "handheld/mod_duvix.h"
#include "scenario/script_reader.h"

namespace kiv::scenario {

inline constexpr std::string_view kScriptFileName = "kiv_sce.txt";
inline constexpr std::string_view kSaveFileName = "kivdata.dat";

class Module1 {
 public:
  Module1(handheld::Mod_Duvix& duvix, std::filesystem::path folder);

  // Opens the script, jumps to "*init" and runs the command loop. Never returns: every way out
  // ends through Shutdown or an uncaught failure.
  [[noreturn]] void RunScenario();

  void ReadField();
  void JumpToLabel(std::string label);
  void DrawMessageFrame();
  [[noreturn]] void ShowScenarioError();
  // Stops the music and ends the run; files close as the run unwinds. A run that ends on a
  // failure it has shown the player ends with a non-zero `exit_status`.
  [[noreturn]] void Shutdown(int exit_status = 0);

  // Command handlers; each reads exactly its own argument fields.
  void DoGo();
  void DoDelay();
  void DoFill();
  void DoBgm();
  void DoStopBgm();
  void DoPic();
  int MessageWindow();
  void SaveData();
  void LoadData();
  void SelectMenu();
  void SetSwitch(std::int16_t value);
  void BranchOnSwitch();

  // The line of the script on which the field read last began; 0 before the first read.
  int ScriptLine() const { return ScenarioFile.FieldLine(); }
  const std::filesystem::path& Folder() const { return folder_; }

  // Told of every label the run enters, by a jump or by passing it in sequence, as it happens:
  // a tool that only looks at the interpreter between fields would miss a label left again
  // within one field (a "/go" right after it).
  void SetLabelEnteredHandler(std::function<void(const std::string& label)> handler) {
    label_entered_ = std::move(handler);
  }

  ScriptReader ScenarioFile;
  std::string CurrentLine;
  std::string CurrentLabel = "*START";
  std::array<std::uint8_t, 128> Switches{};
  std::string ErrorDetail;

 private:
  // One turn of the command loop; true when the loop is to end.
  bool RunOneField();
  // The notice after a save or a load, shown for two seconds, then the jump to CurrentLabel.
  void ShowNoticeAndGoOn(std::string_view notice);

  handheld::Mod_Duvix& duvix_;
  std::filesystem::path folder_;
  std::function<void(const std::string&)> label_entered_;
  bool end_flag_ = false;
  int message_result_ = 0;
};

}  // namespace kiv::scenario
