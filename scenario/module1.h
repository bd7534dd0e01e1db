#pragma once

// The scenario interpreter, one object per run: it reads the script field by field, follows
// labels and jumps, runs the commands, keeps the switches and the current label, shows script
// errors, saves and loads. It draws, waits and plays only through the handheld layer, and
// tells the run's observer, when one listens, what it does as it does it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "handheld/mod_duvix.h"
#include "scenario/run_observer.h"
#include "scenario/script_reader.h"

namespace kiv::scenario {

inline constexpr std::string_view kScriptFileName = "kiv_sce.txt";
inline constexpr std::string_view kSaveFileName = "kivdata.dat";

inline constexpr std::size_t kSwitchCount = 128;
using SwitchBytes = std::array<std::uint8_t, kSwitchCount>;

// Where a message stands while a page waits: the rest of the page depends on it, and nothing
// else of the message is kept anywhere. The field is the current line; `offset` is where its
// "\n" lies, (x, y) where the pen stood. Nothing (no `waiting`) outside a page wait.
struct MessagePlace {
  bool waiting = false;
  std::size_t offset = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const MessagePlace&) const = default;
};

// Where a run starts: "*init" with every switch off, unless the author asks for a label of
// their own (Shift-JIS, "*" included) and some switches on, to look at a scene at once.
struct RunStart {
  std::string label = "*init";
  std::vector<int> switches_on;  // each 0 to kSwitchCount - 1
};

class Module1 {
 public:
  Module1(handheld::Mod_Duvix& duvix, std::filesystem::path folder);

  // Who is told of the run as it goes; null (the default) for nobody, which costs nothing.
  void SetObserver(RunObserver* observer) { observer_ = observer; }

  // Opens the script, turns the start's switches on, jumps to its label as "/go" would and runs
  // the command loop. Never returns: every way out ends through Shutdown or an uncaught
  // failure.
  [[noreturn]] void RunScenario(const RunStart& start = {});

  void ReadField();
  void JumpToLabel(std::string label);
  void DrawMessageFrame();
  // The error screen for ErrorDetail at the field read last; it ends the run with status 1
  // after A.
  [[noreturn]] void ShowScenarioError();
  // Stops the music and ends the run; files close as the run unwinds. A run that ends on a
  // failure it has shown the player ends with a non-zero `exit_status`.
  [[noreturn]] void Shutdown(int exit_status = 0);

  // Command handlers, each named by its row of the command table; each reads exactly its own
  // argument fields.
  void DoExit();
  void DoMsg();
  void DoPic();
  void DoBgm();
  void DoStopBgm();
  void DoGo();
  void DoDelay();
  void SelectMenu();
  void DoOn();
  void DoOff();
  void BranchOnSwitch();
  void DoFill();

  // The procedures the handlers above are made of.
  int MessageWindow();
  void SaveData();
  void LoadData();
  void SetSwitch(std::int16_t value);

  // The interpreter state as the tools read it; only the interpreter changes it.
  const ScriptReader& ScenarioFile() const { return scenario_file_; }
  const std::string& CurrentLine() const { return current_line_; }
  const std::string& CurrentLabel() const { return current_label_; }
  const SwitchBytes& Switches() const { return switches_; }
  const std::string& ErrorDetail() const { return error_detail_; }
  const MessagePlace& PagePlace() const { return page_place_; }
  // The handheld's screen: its back buffer, palette, text colours and font decide what later
  // drawing shows.
  const handheld::Screen& HandheldScreen() const { return duvix_.screen(); }
  // The line the error screen names (where the mistake was made); 0 before it shows.
  int ErrorScreenLine() const { return error_screen_line_; }

  // The line of the script on which the field read last began; 0 before the first read.
  int ScriptLine() const { return scenario_file_.FieldLine(); }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  // The error screen, naming `line` of the script in the line it writes for the person who
  // started the monitor: where the mistake was made (the command of a jump whose label is
  // missing, not the end of the script its search reached).
  [[noreturn]] void ShowScenarioErrorFor(int line);
  // One turn of the command loop; true when the loop is to end.
  bool RunOneField();
  // A page's wait for A: 0 for A, or the save (1) or load (2) request held instead.
  int PageWait();
  // The notice after a save or a load, shown for two seconds, then the jump to CurrentLabel.
  void ShowNoticeAndGoOn(std::string_view notice);
  void SetSwitchTold(std::size_t number, std::uint8_t value);

  handheld::Mod_Duvix& duvix_;
  std::filesystem::path folder_;
  RunObserver* observer_ = nullptr;

  ScriptReader scenario_file_;
  std::string current_line_;
  std::string current_label_ = "*START";
  SwitchBytes switches_{};
  std::string error_detail_;
  int error_screen_line_ = 0;
  MessagePlace page_place_;

  bool end_flag_ = false;
  int message_result_ = 0;
};

}  // namespace kiv::scenario
