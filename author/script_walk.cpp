#include "author/script_walk.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>

#include "author/plain_form.h"
#include "common/messages.h"
#include "common/shift_jis.h"

namespace kiv::author {

namespace {

using scenario::Argument;
using scenario::Command;
using scenario::CommandEntry;
using scenario::Fields;

bool IsLabelField(std::string_view text) {
  return !text.empty() && text.front() == '*';
}

}  // namespace

class Walker {
 public:
  Walker(ScriptWalk& walk, const ScriptWalk::CommandVisitor& visit) : walk_(walk), visit_(visit) {}

  void WalkFrom(FieldOffset start, FieldOffset region) {
    Junction(start);
    queue_.push_back({start, region});
    while (!queue_.empty()) {
      const Entry entry = queue_.front();
      queue_.pop_front();
      WalkStretch(entry);
    }
  }

 private:
  struct Entry {
    FieldOffset position;
    FieldOffset region;
  };

  void Junction(FieldOffset field) { walk_.junction_.Set(field); }

  // The loop may go from one field to `field` next: in sequence, or by a jump.
  void LeadsTo(FieldOffset field, bool by_jump) {
    if (by_jump || walk_.led_to_[field]) {
      Junction(field);
    } else {
      walk_.led_to_.Set(field);
    }
  }

  // Notes the fields a command read as its arguments.
  void NoteArguments(const CommandUse& use) {
    const auto note = [&](FieldOffset field) {
      walk_.argument_.Set(field);
      if (walk_.repeated_firsts_.empty()) return;
      const auto& firsts = walk_.repeated_firsts_;
      const auto found = std::lower_bound(firsts.begin(), firsts.end(), field);
      if (found == firsts.end() || *found != field) return;
      FieldOffset& reader = walk_.readers_[std::size_t(found - firsts.begin())];
      if (reader == kNoField) reader = use.position;
    };
    if (use.entry->fields != Fields::MessageText) {
      for (const FieldOffset field : use.arguments) note(field);
      return;
    }
    if (use.first_argument == kNoField) return;
    for (FieldOffset field = use.first_argument;; field = walk_.After(field)) {
      note(field);
      if (field == use.last_argument) break;
    }
  }

  // Follows the command loop from one entry until it ends, jumps away or joins a stretch
  // already walked.
  void WalkStretch(const Entry& entry) {
    FieldOffset region = entry.region;
    FieldOffset at = entry.position;
    while (!walk_.Ended(at) && !walk_.met_[at]) {
      walk_.met_.Set(at);
      const FieldOffset here = at;
      const FieldOffset next = walk_.After(here);
      const std::string_view text = walk_.Text(here, next);
      const CommandEntry* command = scenario::FindCommand(text);
      if (command == nullptr) {
        at = next;
        if (IsLabelField(text)) {
          walk_.labels.push_back({here, region});
          region = here;
        } else if (MayBeWordLookAlike(text)) {
          walk_.unknown_words.push_back(here);
        }
        if (!walk_.Ended(at)) LeadsTo(at, false);
        continue;
      }

      const CommandUse use = walk_.ReadCommand(here, *command, region);
      NoteArguments(use);
      if (visit_ && visit_(use)) walk_.waits_.Set(here);
      for (const LabelUse& jump : use.jumps) {
        if (!jump.target) continue;
        const FieldOffset after = walk_.After(*jump.target);
        if (!walk_.Ended(after)) LeadsTo(after, true);
        queue_.push_back({after, *jump.target});
      }
      if (!use.jumps.empty()) walk_.jumping.push_back({here, region});
      if (!use.goes_on) return;
      at = use.after;
      if (!walk_.Ended(at)) LeadsTo(at, false);
    }
  }

  ScriptWalk& walk_;
  const ScriptWalk::CommandVisitor& visit_;
  std::deque<Entry> queue_;
};

namespace {

// Reads a command's fields from the script as the command loop would.
class CommandReader {
 public:
  CommandReader(const ScriptWalk& walk, CommandUse& use)
      : walk_(walk), use_(use), at_(walk.After(use.position)) {}

  // Reads the next field as an argument, as ReadField would; false when the script has ended.
  bool Read() {
    if (walk_.Ended(at_)) {
      use_.ran_out = true;
      return false;
    }
    last_ = at_;
    if (use_.first_argument == kNoField) use_.first_argument = at_;
    use_.last_argument = at_;
    at_ = walk_.After(at_);
    return true;
  }
  bool ReadListed() {
    if (!Read()) return false;
    use_.arguments.push_back(last_);
    use_.texts.push_back(LastText());
    return true;
  }
  FieldOffset Last() const { return last_; }
  std::string_view LastText() const { return walk_.Text(last_, at_); }
  FieldOffset At() const { return at_; }

 private:
  const ScriptWalk& walk_;
  CommandUse& use_;
  FieldOffset at_;
  FieldOffset last_ = kNoField;
};

// Reads the command's fields into `use`; returns whether the loop goes on after them (false
// after a jump that always happens).
bool ReadArguments(const ScriptWalk& walk, CommandUse& use, CommandReader& reader) {
  const auto add_jump = [&](FieldOffset field, std::string_view text, JumpKind kind,
                            int choice = 0) {
    use.jumps.push_back({field, kind, std::uint8_t(choice), walk.FindLabelNamed(text)});
  };
  const CommandEntry& command = *use.entry;
  switch (command.fields) {
    case Fields::MessageText:
      while (reader.Read()) {
        const std::string_view text = reader.LastText();
        if (text == "//") break;
        if (use.first_command_word == kNoField && scenario::FindCommand(text) != nullptr) {
          use.first_command_word = reader.Last();
        }
      }
      // Only fields before the "//" count; a message the script ends inside has none.
      if (use.ran_out) use.first_command_word = kNoField;
      return true;
    case Fields::MenuChoices: {
      use.choices = scenario::ReadMenuPairs(
          [&]() -> std::string_view {
            if (!reader.ReadListed()) return {};
            return reader.LastText();
          },
          [](int, std::string_view, std::string_view) {});
      if (use.ran_out) return false;
      // The rows the cursor can reach; a menu without choices stands for the label after "//".
      const int rows = std::max(use.choices, 1);
      // The choices' labels are asked for together: most lead to different scenes.
      for (int j = 0; j < rows; ++j) {
        walk.PrefetchLabelNamed(use.texts[std::size_t(2 * j + 1)]);
      }
      for (int j = 0; j < rows; ++j) {
        const auto label = std::size_t(2 * j + 1);
        add_jump(use.arguments[label], use.texts[label], JumpKind::Choice, j);
      }
      return false;
    }
    case Fields::Fixed:
      break;
  }
  bool always_jumps = false;
  bool falls_through = false;
  int branch = 0;
  for (const Argument argument : command.Arguments()) {
    if (!reader.ReadListed()) return false;
    const FieldOffset field = reader.Last();
    const std::string_view text = reader.LastText();
    if (argument == Argument::Label) {
      add_jump(field, text, JumpKind::Jump);
      always_jumps = true;
    } else if (argument == Argument::BranchLabel) {
      const bool on = branch++ == 0;
      if (text == "//") {
        falls_through = true;
      } else {
        add_jump(field, text, on ? JumpKind::OnBranch : JumpKind::OffBranch);
      }
    }
  }
  if (always_jumps) return false;
  if (branch > 0) return falls_through;
  return true;
}

}  // namespace

ScriptWalk::ScriptWalk(std::unique_ptr<const scenario::ScriptReader> script)
    : script_(std::move(script)), lines_(script_->Text()) {
  const std::size_t size = script_->Text().size();
  // One more bit than bytes: the offset just past the script stands for its end.
  if (size >= std::numeric_limits<FieldOffset>::max()) {
    throw ScriptTooLarge(TrFormat(
        "the script is {1} bytes long, and only scripts under 4 GiB can be checked", size));
  }
  met_ = FieldBits(size + 1);
  argument_ = waits_ = led_to_ = junction_ = met_;
  starts_ = FieldStarts(size + 1);
  starts_.Mark(First());
  starts_.Mark(size);  // where a last field with no line end after it ends
  const std::string_view text = script_->Text();
  starts_.MarkAfterFieldEnds(text);
  FieldOffset at = First();
  while (!Ended(at)) {
    std::size_t first = at;  // the field's first byte after its blanks
    while (first < size && (text[first] == ' ' || text[first] == '	')) ++first;
    const char lead = first < size ? text[first] : '\0';
    FieldOffset next = FieldOffset(starts_.After(at));
    // Most fields are told by their first byte: a label's is "*", and a look-alike of one
    // begins with a full-width character's lead byte. A quoted field is read by the reader,
    // and its commas are no field's end.
    if (lead == '*') {
      label_fields_.push_back(at);
    } else if (lead == '"' || lead == '\x81') {
      const scenario::ScriptReader::FieldAt field = script_->FieldFrom(at);
      for (FieldOffset inside = next; inside < field.next;
           inside = FieldOffset(starts_.After(inside))) {
        starts_.Unmark(inside);
      }
      next = FieldOffset(field.next);
      if (IsLabelField(field.text)) {
        label_fields_.push_back(at);
      } else if (MayBeLabelLookAlike(field.text) && IsLabelField(PlainFormOf(field.text).text)) {
        label_look_alikes_.push_back(at);
      }
    }
    at = next;
  }
  // Past the last field only blanks and line ends stand: no field starts there.
  starts_.UnmarkAfter(at);
  index_ = LabelIndex(Texts(), label_fields_, repeated_labels_);
  for (const FieldOffset field : repeated_labels_) {
    repeated_firsts_.push_back(*FindLabel(Text(field)));
  }
  std::sort(repeated_firsts_.begin(), repeated_firsts_.end());
  repeated_firsts_.erase(std::unique(repeated_firsts_.begin(), repeated_firsts_.end()),
                         repeated_firsts_.end());
  readers_.assign(repeated_firsts_.size(), kNoField);
  init = FindLabel("*init");
}

ScriptWalk::ScriptWalk() : ScriptWalk(std::make_unique<const scenario::ScriptReader>()) {}

std::optional<FieldOffset> ScriptWalk::FindLabel(std::string_view label) const {
  if (!IsLabelField(label)) return std::nullopt;
  return FindLabelNamed(label.substr(1));
}

std::optional<FieldOffset> ScriptWalk::FindLabelNamed(std::string_view name) const {
  const FieldOffset found = index_.FindNamed(name, Texts());
  if (found == kNoField) return std::nullopt;
  return found;
}

bool ScriptWalk::IsRepeatedLabel(FieldOffset field) const {
  return std::binary_search(repeated_labels_.begin(), repeated_labels_.end(), field);
}

std::string_view ScriptWalk::CommandWordOf(FieldOffset first_label_field) const {
  const auto found =
      std::lower_bound(repeated_firsts_.begin(), repeated_firsts_.end(), first_label_field);
  if (found == repeated_firsts_.end() || *found != first_label_field) return {};
  const FieldOffset reader = readers_[std::size_t(found - repeated_firsts_.begin())];
  if (reader == kNoField) return {};
  return Text(reader);
}

bool ScriptWalk::MayBeLabel(FieldOffset field) const {
  const std::string_view script = Script();
  std::size_t at = field;
  while (at < script.size() && (script[at] == ' ' || script[at] == '\t')) ++at;
  return at < script.size() && (script[at] == '*' || script[at] == '"');
}

CommandUse ScriptWalk::ReadCommand(FieldOffset position, FieldOffset region) const {
  const CommandEntry* entry = scenario::FindCommand(Text(position));
  if (entry == nullptr) {
    CommandUse use;
    use.position = position;
    use.region = region;
    return use;
  }
  return ReadCommand(position, *entry, region);
}

CommandUse ScriptWalk::ReadCommand(FieldOffset position, const scenario::CommandEntry& entry,
                                   FieldOffset region) const {
  CommandUse use;
  use.position = position;
  use.entry = &entry;
  use.region = region;
  CommandReader reader(*this, use);
  use.goes_on = ReadArguments(*this, use, reader);
  if (use.ran_out) use.goes_on = false;
  if (use.entry->command == Command::Exit) use.goes_on = false;
  use.after = reader.At();
  return use;
}

void ScriptWalk::Walk(const CommandVisitor& visit) {
  Walker walker(*this, visit);
  if (init) {
    labels.push_back({*init, kNoField});
    met_.Set(*init);
    walker.WalkFrom(After(*init), *init);
  }
  // Scenes that nothing reaches yet: from each label field that no command read as an
  // argument, in the order of the script.
  for (const FieldOffset at : label_fields_) {
    if (met_[at] || argument_[at]) continue;
    walker.WalkFrom(at, kNoField);
  }
  // And what follows a jump, a menu or "/exit" with no label in front: fields after "*init"
  // that neither a path nor a command has read. Fields in front of "*init" are reached only
  // by a jump, so they are left alone.
  for (FieldOffset at = Unread(init ? After(*init) : First()); !Ended(at); at = Unread(at)) {
    walker.WalkFrom(at, kNoField);
  }
  junction_.ForEach([this](std::size_t at) { junctions_.push_back(FieldOffset(at)); });
  junctions_before_word_ = junction_.CountsBeforeWords();
}

FieldOffset ScriptWalk::Unread(FieldOffset from) const {
  return FieldOffset(starts_.FirstFromSetInNeither(from, met_, argument_));
}

std::string JumpLabel(const ScriptWalk& walk, const LabelUse& jump) {
  return "*" + std::string(walk.Text(jump.field));
}

std::string JumpCaption(const ScriptWalk& walk, const CommandUse& use, const LabelUse& jump) {
  switch (jump.kind) {
    case JumpKind::Jump:
      return {};
    case JumpKind::Choice:
      if (use.choices == 0) return {};
      return std::string(walk.Text(use.arguments[std::size_t(2 * jump.choice)]));
    case JumpKind::OnBranch:
    case JumpKind::OffBranch:
      break;
  }
  const std::string number = sjis::ToUtf8(use.texts.front());
  return sjis::FromUtf8(jump.kind == JumpKind::OnBranch ? TrFormat("switch {1} on", number)
                                                        : TrFormat("switch {1} off", number));
}

std::string JumpRole(const CommandUse& use, const LabelUse& jump) {
  const std::string_view word = use.entry->word;
  switch (jump.kind) {
    case JumpKind::Jump:
      return TrFormat("the jump of {1}", word);
    case JumpKind::Choice:
      return std::string(Tr("a choice of /sel"));
    case JumpKind::OnBranch:
      return TrFormat("the on branch of {1}", word);
    case JumpKind::OffBranch:
      break;
  }
  return TrFormat("the off branch of {1}", word);
}

}  // namespace kiv::author
