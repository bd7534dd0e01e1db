#include "author/scenario_checker.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "author/loop_check.h"
#include "author/text_checks.h"
#include "common/app_folder.h"
#include "scenario/failures.h"
#include "scenario/module1.h"
#include "scenario/number_rule.h"
#include "scenario/script_reader.h"

namespace kiv::author {

namespace {

using scenario::Argument;
using scenario::Command;
using scenario::Fields;

std::string Word(const CommandUse& use) {
  return std::string(use.entry->word);
}

class Checker {
 public:
  Checker(const std::filesystem::path& folder, const MidiReader& midi, CheckResult& result)
      : media_(folder, midi), result_(result) {}

  void Run() {
    const ScriptWalk& walk = result_.walk;
    if (!walk.init) {
      found_.Error(1, "label \"*init\" is missing: the monitor starts there");
    } else if (*walk.init + 1 >= walk.fields.size()) {
      found_.Error(walk.fields[*walk.init].line,
                   "nothing follows \"*init\": the monitor fails on its first read");
    }
    std::vector<bool> waits(walk.fields.size(), false);
    for (const CommandUse& use : walk.commands) waits[use.position] = CheckCommand(use);
    CheckLabels();
    CheckSwitches();
    for (const LoopFinding& loop : FindLoopsThatNeverWait(walk, waits)) {
      found_.Warning(walk.fields[loop.jump_field].line,
                     "the jumps back to label " + Quoted(loop.label) +
                         " never wait for the player: the monitor would spin there for ever");
    }
    result_.diagnostics = found_.Sorted();
  }

  void CheckScriptBytes(std::string_view bytes) { CheckShiftJis(bytes, found_); }

 private:
  const ScriptField& FieldAt(std::size_t index) const { return result_.walk.fields[index]; }

  // Checks one command met by the loop; returns whether it waits for the player.
  bool CheckCommand(const CommandUse& use) {
    const ScriptWalk& walk = result_.walk;
    const int line = FieldAt(use.position).line;
    bool waits = false;
    switch (use.entry->fields) {
      case Fields::MessageText: {
        std::vector<std::size_t> text = use.arguments;
        if (!use.ran_out) text.pop_back();  // the closing "//"
        waits = CheckMessageText(walk, text, found_);
        if (use.ran_out) {
          found_.Error(line, "/msg has no closing \"//\": the script ends inside the message");
        }
        return waits;
      }
      case Fields::MenuChoices:
        if (use.ran_out) {
          found_.Error(line,
                       "/sel has no closing \"//\" and field after it: the script ends inside "
                       "the menu");
          return true;
        }
        CheckMenuText(walk, use, found_);
        CheckJumps(use);
        return true;
      case Fields::Fixed:
        break;
    }
    const auto arguments = use.entry->Arguments();
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      if (k >= use.arguments.size()) {
        found_.Error(line, "the script ends where " + Word(use) + " still needs its " +
                               Describe(arguments[k]));
        break;
      }
      waits = CheckArgument(use, arguments[k], FieldAt(use.arguments[k])) || waits;
    }
    CheckJumps(use);
    return waits;
  }

  static std::string Describe(Argument argument) {
    switch (argument) {
      case Argument::Label:
        return "label";
      case Argument::BranchLabel:
        return "branch labels";
      case Argument::SwitchNumber:
        return "switch number";
      case Argument::Milliseconds:
        return "milliseconds";
      case Argument::Colour:
        return "colour";
      case Argument::PictureName:
        return "picture name";
      case Argument::MusicName:
        return "music name";
    }
    return "field";
  }

  // The number of a field, or nothing when it does not fit its width (the monitor stops).
  template <typename Integer>
  std::optional<Integer> Number(const CommandUse& use, const ScriptField& field, bool wide) {
    if (!scenario::StartsWithNumber(field.text)) {
      found_.Warning(field.line,
                     Quoted(field.text) + " is no number and counts as 0 (" + Word(use) + ")");
    }
    try {
      if (wide) return Integer(scenario::NumberAsInt32(field.text));
      return Integer(scenario::NumberAsInt16(field.text));
    } catch (const scenario::ScenarioFailure&) {
      found_.Error(field.line, "the number " + Quoted(field.text) + " does not fit in " +
                                   (wide ? "32 bits" : "16 bits") + " (" + Word(use) +
                                   "): the monitor stops with a failure");
      return std::nullopt;
    }
  }

  // Checks one argument; returns whether it makes the command wait.
  bool CheckArgument(const CommandUse& use, Argument argument, const ScriptField& field) {
    switch (argument) {
      case Argument::SwitchNumber: {
        const auto number = Number<std::int32_t>(use, field, false);
        if (!number) return true;
        if (*number < 0 || *number > 127) {
          found_.Error(field.line, "switch number " + std::to_string(*number) +
                                       " is out of range 0-127 (" + Word(use) + ")");
          return true;  // the error screen waits for A
        }
        const Command command = use.entry->command;
        if (command == Command::On) set_on_.insert(int(*number));
        if (command == Command::If || command == Command::Iff) {
          tests_.push_back({int(*number), field.line, Word(use)});
        }
        return false;
      }
      case Argument::Milliseconds: {
        const auto number = Number<std::int32_t>(use, field, true);
        return !number || *number > 0;
      }
      case Argument::Colour: {
        const auto number = Number<std::int32_t>(use, field, false);
        if (number && (*number < 0 || *number > 3)) {
          found_.Warning(field.line, "colour " + std::to_string(*number) +
                                         " is outside 0-3 and is taken as 0, white (/fill)");
        }
        return false;
      }
      case Argument::PictureName:
        Report(field.line, media_.Picture(field.text));
        return false;
      case Argument::MusicName:
        Report(field.line, media_.Music(field.text));
        return false;
      case Argument::Label:
      case Argument::BranchLabel:
        return false;  // checked with the jumps
    }
    return false;
  }

  void Report(int line, const std::vector<Finding>& findings) {
    for (const Finding& finding : findings) found_.Add(line, finding.severity, finding.text);
  }

  void CheckJumps(const CommandUse& use) {
    for (const LabelUse& jump : use.jumps) {
      if (jump.target) continue;
      std::string finding = "label " + Quoted(jump.label) + " is missing (" + jump.role + ")";
      if (jump.label.size() > 1 && jump.label[1] == '*') {
        finding += "; the label is written without its \"*\"";
      }
      found_.Error(FieldAt(jump.field).line, finding);
    }
  }

  // A label that stands twice: jumps always reach the first field of that text.
  void CheckLabels() {
    const ScriptWalk& walk = result_.walk;
    for (const LabelPass& pass : walk.labels) {
      const std::string& name = FieldAt(pass.field).text;
      const std::optional<std::size_t> first = walk.FindLabel(name);
      if (!first || *first == pass.field) continue;
      const int first_line = FieldAt(*first).line;
      const std::string reach = "; jumps always reach line " + std::to_string(first_line);
      const std::string_view reader = walk.CommandWordOf(*first);
      if (reader.empty()) {
        found_.Warning(FieldAt(pass.field).line, "label " + Quoted(name) +
                                                     " is also defined on line " +
                                                     std::to_string(first_line) + reach);
      } else {
        found_.Warning(FieldAt(pass.field).line, "label " + Quoted(name) + " also stands on line " +
                                                     std::to_string(first_line) +
                                                     " as a field of " + std::string(reader) +
                                                     reach);
      }
    }
  }

  void CheckSwitches() {
    for (const SwitchTest& test : tests_) {
      if (set_on_.count(test.number) != 0) continue;
      found_.Warning(test.line, "switch " + std::to_string(test.number) +
                                    " is tested but never set by /on: " + test.word +
                                    " always takes the off branch");
    }
  }

  struct SwitchTest {
    int number;
    int line;
    std::string word;
  };

  MediaChecks media_;
  CheckResult& result_;
  Diagnostics found_;
  std::set<int> set_on_;
  std::vector<SwitchTest> tests_;
};

}  // namespace

int CheckResult::Errors() const {
  return int(std::count_if(diagnostics.begin(), diagnostics.end(),
                           [](const Diagnostic& d) { return d.severity == Severity::Error; }));
}

int CheckResult::Warnings() const {
  return int(diagnostics.size()) - Errors();
}

CheckResult CheckScenario(const std::filesystem::path& folder, const MidiReader& midi) {
  CheckResult result;
  const std::filesystem::path script = InFolder(folder, scenario::kScriptFileName);
  std::vector<ScriptField> fields;
  std::string bytes;
  try {
    scenario::ScriptReader reader;
    reader.Open(script);
    bytes = reader.Text();
    while (!reader.AtEnd()) {
      std::string text(reader.ReadFieldView());
      fields.push_back({std::move(text), reader.FieldLine()});
    }
  } catch (const scenario::ScenarioFailure& failure) {
    result.unreadable = failure.what();
    return result;
  }

  result.walk = WalkScript(std::move(fields));
  Checker checker(folder, midi, result);
  checker.CheckScriptBytes(bytes);
  checker.Run();
  return result;
}

}  // namespace kiv::author
