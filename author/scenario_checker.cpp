#include "author/scenario_checker.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <memory>

#include "author/loop_check.h"
#include "author/missing_labels.h"
#include "author/plain_form.h"
#include "author/runaway_checks.h"
#include "author/script_encoding.h"
#include "author/text_checks.h"
#include "common/app_folder.h"
#include "common/messages.h"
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

  // Walks the script, checking each command as the walk meets it, then what only the whole
  // walk tells.
  void Run() {
    ScriptWalk& walk = result_.walk;
    if (!walk.init) {
      missing_.ReportEntry();
    } else if (walk.Ended(walk.After(*walk.init))) {
      found_.Error(
          walk.Line(*walk.init),
          std::string(Tr("nothing follows \"*init\": the monitor fails on its first read")));
    }
    walk.Walk([this](const CommandUse& use) { return CheckCommand(use); });
    CheckLabels();
    CheckSwitches();
    CheckCommandLookAlikes();
    for (const LoopFinding& loop : FindLoopsThatNeverWait(walk)) {
      found_.Warning(walk.Line(loop.jump_field),
                     TrFormat("the jumps back to label {1} never wait for the player: the "
                              "monitor would spin there for ever",
                              Quoted(loop.label)));
    }
    result_.diagnostics = found_.TakeSorted();
  }

  void CheckScriptBytes(std::string_view bytes) { CheckShiftJis(bytes, found_); }

  // One error, the first of the report, and each line whose text Shift-JIS cannot hold all of.
  void ReportEncoding(ScriptEncoding encoding, const std::vector<LostCharacter>& lost) {
    const bool utf16 =
        encoding == ScriptEncoding::Utf16LittleEndian || encoding == ScriptEncoding::Utf16BigEndian;
    // In UTF-16 every other byte of ASCII is a zero, so no field equals a command or a label.
    const std::string name(EncodingName(encoding));
    found_.Error(1, utf16 ? TrFormat("the script looks like {1}, not Shift-JIS, so the monitor "
                                     "would find none of its commands and labels: save it as "
                                     "Shift-JIS (in the editor's \"save with encoding\"); the "
                                     "findings after this one are for the script saved so",
                                     name)
                          : TrFormat("the script looks like {1}, not Shift-JIS, so the monitor "
                                     "would show its text garbled: save it as Shift-JIS (in the "
                                     "editor's \"save with encoding\"); the findings after this "
                                     "one are for the script saved so",
                                     name));
    for (const LostCharacter& character : lost) {
      std::string text = TrFormat(
          "\"{1}\" has no Shift-JIS form: saved as Shift-JIS, it becomes \"?\"", character.utf8);
      if (character.more > 0) text += TrFormat(" (and {1} more on this line)", character.more);
      found_.Warning(character.line, std::move(text));
    }
  }

 private:
  const ScriptWalk& walk() const { return result_.walk; }
  int LineOf(FieldOffset field) const { return walk().Line(field); }

  // Checks one command met by the loop; returns whether it waits for the player.
  bool CheckCommand(const CommandUse& use) {
    const ScriptWalk& walk = result_.walk;
    bool waits = false;
    switch (use.entry->fields) {
      case Fields::MessageText: {
        const FieldOffset runaway = use.first_command_word;
        if (runaway == kNoField) {
          waits = CheckMessageText(walk, use, found_);
        } else {
          ReportRunawayMessage(walk, use, runaway, found_);
          // What the page shows up to the command word; past it the text is the author's next
          // scene, shown by mistake, and its layout says nothing the author wrote as text.
          CommandUse shown = use;
          shown.last_argument = runaway;
          CheckMessageText(walk, shown, found_);
          Diagnostics unused;
          waits = CheckMessageText(walk, use, unused);
        }
        if (use.ran_out) {
          found_.Error(
              LineOf(use.position),
              std::string(Tr("/msg has no closing \"//\": the script ends inside the message")));
        }
        return waits;
      }
      case Fields::MenuChoices:
        if (use.ran_out) {
          found_.Error(LineOf(use.position),
                       std::string(Tr("/sel has no closing \"//\" and field after it: the "
                                      "script ends inside the menu")));
          return true;
        }
        CheckMenuText(walk, use, found_);
        if (const FieldOffset runaway = CheckRunawayMenu(walk, use, found_); runaway != kNoField) {
          CheckJumps(use, runaway);
        } else {
          CheckJumps(use);
          CheckChoicePastThree(walk, use, found_);
        }
        return true;
      case Fields::Fixed:
        break;
    }
    const auto arguments = use.entry->Arguments();
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      if (k >= use.arguments.size()) {
        found_.Error(LineOf(use.position), TrFormat("the script ends where {1} still needs its {2}",
                                                    Word(use), Describe(arguments[k])));
        break;
      }
      waits = CheckArgument(use, arguments[k], k) || waits;
    }
    CheckJumps(use);
    return waits;
  }

  static std::string_view Describe(Argument argument) {
    switch (argument) {
      case Argument::Label:
        return Tr("label");
      case Argument::BranchLabel:
        return Tr("branch labels");
      case Argument::SwitchNumber:
        return Tr("switch number");
      case Argument::Milliseconds:
        return Tr("milliseconds");
      case Argument::Colour:
        return Tr("colour");
      case Argument::PictureName:
        return Tr("picture name");
      case Argument::MusicName:
        return Tr("music name");
    }
    return Tr("field");
  }

  // The number of a field, or nothing when it does not fit its width (the monitor stops).
  template <typename Integer>
  std::optional<Integer> Number(const CommandUse& use, FieldOffset field, std::string_view text,
                                bool wide) {
    if (!scenario::StartsWithNumber(text)) {
      std::string finding =
          TrFormat("{1} is no number and counts as 0 ({2})", Quoted(text), Word(use));
      const PlainForm plain = PlainFormOf(text);
      if (plain.Differs() && scenario::StartsWithNumber(plain.text)) {
        finding +=
            TrFormat(": {1} and most likely means {2}", HowWritten(plain), Quoted(plain.text));
      }
      found_.Warning(LineOf(field), finding);
    }
    try {
      if (wide) return Integer(scenario::NumberAsInt32(text));
      return Integer(scenario::NumberAsInt16(text));
    } catch (const scenario::ScenarioFailure&) {
      found_.Error(LineOf(field), TrFormat("the number {1} does not fit in {2} bits ({3}): the "
                                           "monitor stops with a failure",
                                           Quoted(text), wide ? 32 : 16, Word(use)));
      return std::nullopt;
    }
  }

  // Checks one argument; returns whether it makes the command wait.
  bool CheckArgument(const CommandUse& use, Argument argument, std::size_t k) {
    const FieldOffset field = use.arguments[k];
    const std::string_view text = use.texts[k];
    switch (argument) {
      case Argument::SwitchNumber: {
        const auto number = Number<std::int32_t>(use, field, text, false);
        if (!number) return true;
        if (*number < 0 || *number > 127) {
          found_.Error(LineOf(field), TrFormat("switch number {1} is out of range 0-127 ({2})",
                                               *number, Word(use)));
          return true;  // the error screen waits for A
        }
        const Command command = use.entry->command;
        if (command == Command::On) set_on_[std::size_t(*number)] = true;
        // Only a test of a switch not yet set can end up never set.
        if ((command == Command::If || command == Command::Iff) && !set_on_[std::size_t(*number)]) {
          tests_.push_back({field, std::uint8_t(*number), use.entry});
        }
        return false;
      }
      case Argument::Milliseconds: {
        const auto number = Number<std::int32_t>(use, field, text, true);
        return !number || *number > 0;
      }
      case Argument::Colour: {
        const auto number = Number<std::int32_t>(use, field, text, false);
        if (number && (*number < 0 || *number > 3)) {
          found_.Warning(
              LineOf(field),
              TrFormat("colour {1} is outside 0-3 and is taken as 0, white (/fill)", *number));
        }
        return false;
      }
      case Argument::PictureName:
        Report(field, media_.Picture(std::string(text)));
        return false;
      case Argument::MusicName:
        Report(field, media_.Music(std::string(text)));
        return false;
      case Argument::Label:
      case Argument::BranchLabel:
        return false;  // checked with the jumps
    }
    return false;
  }

  void Report(FieldOffset field, const std::vector<Finding>& findings) {
    if (findings.empty()) return;
    const int line = LineOf(field);
    for (const Finding& finding : findings) found_.Add(line, finding.severity, finding.text);
  }

  // Missing labels; jumps from `runaway` on are read from a menu's next fields by mistake and
  // already told as such.
  void CheckJumps(const CommandUse& use, FieldOffset runaway = kNoField) {
    for (const LabelUse& jump : use.jumps) {
      if (jump.target) continue;
      if (runaway != kNoField && jump.field >= runaway) continue;
      missing_.Report(use, jump);
    }
  }

  // Fields where the loop expects a command that would be one without their full-width
  // characters or blanks: the loop passes over them, and the command never runs.
  void CheckCommandLookAlikes() {
    for (const FieldOffset field : walk().unknown_words) {
      const std::string_view text = walk().Text(field);
      const PlainForm plain = PlainFormOf(text);
      if (!plain.Differs() || scenario::FindCommand(plain.text) == nullptr) continue;
      found_.Error(LineOf(field),
                   TrFormat("{1} is not the command {2}: {3}, and the monitor passes over it",
                            Quoted(text), Quoted(plain.text), HowWritten(plain)));
    }
  }

  // A label that stands twice: jumps always reach the first field of that text.
  void CheckLabels() {
    const ScriptWalk& walk = result_.walk;
    for (const LabelPass& pass : walk.labels) {
      if (!walk.IsRepeatedLabel(pass.field)) continue;
      const std::string_view name = walk.Text(pass.field);
      const std::optional<FieldOffset> first = walk.FindLabel(name);
      if (!first || *first == pass.field) continue;
      const int first_line = LineOf(*first);
      const std::string_view reader = walk.CommandWordOf(*first);
      if (reader.empty()) {
        found_.Warning(LineOf(pass.field),
                       TrFormat("label {1} is also defined on line {2}; jumps always reach line "
                                "{2}",
                                Quoted(name), first_line));
      } else {
        found_.Warning(LineOf(pass.field),
                       TrFormat("label {1} also stands on line {2} as a field of {3}; jumps "
                                "always reach line {2}",
                                Quoted(name), first_line, reader));
      }
    }
  }

  void CheckSwitches() {
    for (const SwitchTest& test : tests_) {
      if (set_on_[test.number]) continue;
      found_.Warning(LineOf(test.field),
                     TrFormat("switch {1} is tested but never set by /on: {2} always takes the "
                              "off branch",
                              int(test.number), test.command->word));
    }
  }

  struct SwitchTest {
    FieldOffset field;  // the switch number
    std::uint8_t number;
    const scenario::CommandEntry* command;
  };

  MediaChecks media_;
  CheckResult& result_;
  Diagnostics found_;
  MissingLabels missing_{result_.walk, found_};
  std::bitset<128> set_on_;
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
  auto reader = std::make_unique<scenario::ScriptReader>();
  try {
    reader->Open(script);
  } catch (const scenario::ScenarioFailure& failure) {
    result.unreadable = failure.what();
    return result;
  }
  Checker checker(folder, midi, result);
  if (const std::optional<ScriptEncoding> encoding = ForeignEncoding(reader->Text())) {
    // Checked as it reads once saved as Shift-JIS: what the encoding alone causes (every line
    // of text garbled, in UTF-16 every command and label unread) would bury what is still
    // wrong after the author has saved it again.
    std::vector<LostCharacter> lost;
    std::string utf16_as_utf8;
    std::string shift_jis = SaveAsShiftJis(AsUtf8(reader->Text(), *encoding, utf16_as_utf8), lost);
    checker.ReportEncoding(*encoding, lost);
    auto saved = std::make_unique<scenario::ScriptReader>();
    saved->OpenText(std::move(shift_jis));
    reader = std::move(saved);
  }
  // The bytes as the file holds them: the reader's one copy of the script.
  checker.CheckScriptBytes(reader->Text());
  try {
    result.walk = ScriptWalk(std::move(reader));
  } catch (const ScriptTooLarge& too_large) {
    result.unreadable = too_large.what();
    return result;
  }
  checker.Run();
  return result;
}

}  // namespace kiv::author
