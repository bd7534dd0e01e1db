#pragma once

// The script as the command loop meets it. The fields are read by the monitor's own reader;
// the walk then follows the command loop from "*init": each command word reads its argument
// fields as the command table says, jumps, branches and menu choices go on where
// JumpToLabel would (after the first field equal to the label, wherever it stands), and every
// field that the loop can reach is met once as a command. Labels that no path reaches are
// walked afterwards in the same way, and then whatever follows a jump unread, so that a scene
// not yet linked in is checked as well.
//
// The walk keeps the one copy of the script that the reader holds and names every field by the
// offset where reading it starts; what it notes per field is a few bits, and records are kept
// only for labels and for commands that jump. A command is read again from the script
// whenever its fields are needed after the walk.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "author/field_starts.h"
#include "author/label_index.h"
#include "author/script_lines.h"
#include "author/short_list.h"
#include "scenario/command_table.h"
#include "scenario/menu_layout.h"
#include "scenario/script_reader.h"

namespace kiv::author {

// What a label argument of a command is to it.
enum class JumpKind : std::uint8_t {
  Jump,       // "/go"
  Choice,     // a row of "/sel"
  OnBranch,   // the first label of "/if" or "/iff"
  OffBranch,  // the second
};

// Where one label argument of a command leads. Its label, caption and role are put into
// words only when a finding or the map needs them (see JumpLabel and the others below).
struct LabelUse {
  FieldOffset field = kNoField;  // the argument field
  JumpKind kind = JumpKind::Jump;
  std::uint8_t choice = 0;            // the menu row of a choice
  std::optional<FieldOffset> target;  // the first field equal to the label
};

// A menu reads at most its three pairs of fields; a fixed command fewer.
inline constexpr std::size_t kMostArgumentFields = 2 * scenario::kMaxChoices;

// One command word met by the command loop, with the fields it reads.
struct CommandUse {
  FieldOffset position = kNoField;  // the command word's field
  const scenario::CommandEntry* entry = nullptr;
  // The fields read after the word, in order: every one of a fixed command or a menu. A
  // message's text fields are not listed: they run from `first_argument` up to
  // `last_argument`, its closing "//" (included when the script ended inside the message).
  ShortList<FieldOffset, kMostArgumentFields> arguments;
  ShortList<std::string_view, kMostArgumentFields> texts;  // the text of each of `arguments`
  FieldOffset first_argument = kNoField;
  FieldOffset last_argument = kNoField;
  FieldOffset after = kNoField;  // the field after the last one read
  bool ran_out = false;          // the script ended before the command had its fields
  bool goes_on = false;          // the loop goes on at `after`
  int choices = 0;  // "/sel": how many choices the menu shows, its texts `arguments[2 * j]`
  // "/msg": the first of its text fields before its "//" that is a command word; kNoField
  // when none is, or when the script ended inside the message.
  FieldOffset first_command_word = kNoField;
  ShortList<LabelUse, scenario::kMaxChoices> jumps;  // the labels it may jump to
  FieldOffset region = kNoField;  // the label field it stands under; kNoField for none
};

// A label field passed in sequence by the command loop.
struct LabelPass {
  FieldOffset field = kNoField;
  FieldOffset from_region = kNoField;  // the label field the loop came from; none at an entry
};

// A command with label arguments, as met by the walk.
struct JumpingCommand {
  FieldOffset position = kNoField;
  FieldOffset region = kNoField;
};

class ScriptWalk {
 public:
  // Called for every command the walk meets, in the order met; returns whether the command
  // waits for the player (a page, a menu, a delay, the error screen).
  using CommandVisitor = std::function<bool(const CommandUse&)>;

  // Takes the script as its reader has opened it; throws ScriptTooLarge for a script whose
  // offsets do not fit in a FieldOffset.
  explicit ScriptWalk(std::unique_ptr<const scenario::ScriptReader> script);
  ScriptWalk();  // the walk of an empty script
  ScriptWalk(ScriptWalk&&) = default;
  ScriptWalk& operator=(ScriptWalk&&) = default;

  // Follows the command loop as the header says, showing `visit` every command.
  void Walk(const CommandVisitor& visit = {});

  // The fields.
  FieldOffset First() const { return 0; }
  bool Ended(FieldOffset field) const { return script_->EndsAt(field); }
  std::string_view Text(FieldOffset field) const { return Texts()(field); }
  // The same when where the next field starts (After(field)) is known already.
  std::string_view Text(FieldOffset field, FieldOffset next) const {
    return script_->FieldText(field, next);
  }
  FieldOffset After(FieldOffset field) const { return FieldOffset(starts_.After(field)); }
  int Line(FieldOffset field) const { return lines_.LineOf(field); }
  std::string_view Script() const { return script_->Text(); }

  // The first field equal to the label, as JumpToLabel finds it.
  std::optional<FieldOffset> FindLabel(std::string_view label) const;
  // The same for the label that a jump's field names: the field's text with "*" in front.
  std::optional<FieldOffset> FindLabelNamed(std::string_view name) const;
  // The command word that first reads the first field of a label text that stands more than
  // once as an argument; empty for a field no command reads.
  std::string_view CommandWordOf(FieldOffset first_label_field) const;
  // Starts bringing where the label of a jump's field is kept into the cache.
  void PrefetchLabelNamed(std::string_view name) const { index_.Prefetch(name); }
  // Calls `visit` with the first field of each label text, in no particular order.
  template <typename Visit>
  void ForEachLabel(Visit&& visit) const {
    index_.ForEach(visit);
  }
  // Fields that are no label but would be one without their full-width characters or blanks
  // ("＊end", "　*end"), in the order of the script.
  const std::vector<FieldOffset>& LabelLookAlikes() const { return label_look_alikes_; }
  // Reads the command at a field again, as the walk read it there.
  CommandUse ReadCommand(FieldOffset position, FieldOffset region = kNoField) const;
  // The same for a field already known to be the word of `entry`.
  CommandUse ReadCommand(FieldOffset position, const scenario::CommandEntry& entry,
                         FieldOffset region) const;
  // False for a field whose text cannot begin with "*" (it begins with neither "*" nor a
  // double quote after its blanks), told without reading the field to its end.
  bool MayBeLabel(FieldOffset field) const;

  // What the walk found.
  std::optional<FieldOffset> init;      // the field "*init" that the monitor starts after
  std::vector<LabelPass> labels;        // label fields met as commands, in the order met
  std::vector<JumpingCommand> jumping;  // commands with label arguments, in the order met
  // Fields met where the loop expects a command that are neither a command word nor a label
  // and may be a look-alike of a command word ("／go", "/go　"): the loop passes over them.
  std::vector<FieldOffset> unknown_words;
  bool Met(FieldOffset field) const { return met_[field]; }
  // A label field whose text an earlier label field has: jumps never reach it.
  bool IsRepeatedLabel(FieldOffset field) const;
  bool Waits(FieldOffset field) const { return waits_[field]; }
  // Where paths of the command loop come together or start: a jump lands there, a walk
  // starts there, or two fields lead to it in sequence. Between two of them the loop runs
  // straight on. In the order of the script.
  const std::vector<FieldOffset>& Junctions() const { return junctions_; }
  bool IsJunction(FieldOffset field) const { return junction_[field]; }
  // How many junctions stand before `field`: a junction's place in Junctions().
  std::size_t JunctionsBefore(FieldOffset field) const {
    return junction_.CountBefore(field, junctions_before_word_);
  }

 private:
  friend class Walker;

  std::unique_ptr<const scenario::ScriptReader> script_;
  ScriptLines lines_;
  FieldStarts starts_;
  LabelIndex index_;
  std::vector<FieldOffset> label_fields_;     // every field whose text begins with "*"
  std::vector<FieldOffset> repeated_labels_;  // those whose text an earlier one has
  // The first fields of the texts of those, in the order of the script, and the command that
  // first read each as an argument (kNoField while none has): a label that stands twice is
  // told with the command that reads it.
  std::vector<FieldOffset> repeated_firsts_, readers_;
  FieldBits met_, argument_, waits_;
  FieldBits led_to_, junction_;  // led to in sequence once; a junction
  std::vector<FieldOffset> junctions_;
  std::vector<std::uint32_t> junctions_before_word_;
  std::vector<FieldOffset> label_look_alikes_;

  FieldTexts Texts() const { return {*script_, starts_}; }
  // The first field at or after `from` that neither a path nor a command has read.
  FieldOffset Unread(FieldOffset from) const;
};

// How a finding and the map name a label argument of `use`: its label ("*" in front of the
// field), how the map captions the edge, in Shift-JIS (a choice's text, "switch 5 on" in the
// user's language; empty for "/go") and how a finding names it, in the user's language ("the
// jump of /go", "a choice of /sel", "the on branch of /if").
std::string JumpLabel(const ScriptWalk& walk, const LabelUse& jump);
std::string JumpCaption(const ScriptWalk& walk, const CommandUse& use, const LabelUse& jump);
std::string JumpRole(const CommandUse& use, const LabelUse& jump);

struct ScriptTooLarge : std::length_error {
  using std::length_error::length_error;
};

}  // namespace kiv::author
