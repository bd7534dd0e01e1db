#pragma once

// The script as the command loop meets it. The fields are read by the monitor's own reader;
// the walk then follows the command loop from "*init": each command word reads its argument
// fields as the command table says, jumps, branches and menu choices go on where
// JumpToLabel would (after the first field equal to the label, wherever it stands), and every
// field that the loop can reach is met once as a command. Labels that no path reaches are
// walked afterwards in the same way, and then whatever follows a jump unread, so that a scene
// not yet linked in is checked as well.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/command_table.h"
#include "scenario/menu_layout.h"

namespace kiv::author {

struct ScriptField {
  std::string text;  // Shift-JIS, as the reader hands it out
  int line = 0;
};

// Where one label argument of a command leads.
struct LabelUse {
  std::size_t field = 0;              // the argument field
  std::string label;                  // "*" in front of the field
  std::string caption;                // how the map names the edge: a choice text, "5 on", ...
  std::string role;                   // how a finding names it: "the jump of /go", ...
  std::optional<std::size_t> target;  // the first field equal to the label
};

// One command word met by the command loop, with the fields it reads.
struct CommandUse {
  std::size_t position = 0;  // the command word's field
  const scenario::CommandEntry* entry = nullptr;
  std::vector<std::size_t> arguments;  // the fields read after the word, in order
  bool ran_out = false;                // the script ended before the command had its fields
  scenario::MenuChoices menu;          // "/sel": the choices as the menu reads them
  std::vector<LabelUse> jumps;         // the labels it may jump to
  std::string region;                  // the label it stands under
};

// A label field passed in sequence by the command loop.
struct LabelPass {
  std::size_t field = 0;
  std::string from_region;  // the label the loop came from, empty at an entry
};

struct ScriptWalk {
  std::vector<ScriptField> fields;
  std::optional<std::size_t> init;             // the field "*init" that the monitor starts after
  std::vector<CommandUse> commands;            // in the order met
  std::vector<LabelPass> labels;               // label fields met as commands
  std::map<std::size_t, std::size_t> read_by;  // argument field -> the command word reading it
  // For every field met as a command: the fields the loop may meet next, as commands.
  std::map<std::size_t, std::vector<std::size_t>> next;
  std::vector<bool> met;                                        // per field: met as a command
  std::map<std::string, std::size_t, std::less<>> first_field;  // field text -> its first index

  // The first field equal to the label, as JumpToLabel finds it.
  std::optional<std::size_t> FindLabel(std::string_view label) const;
  // The command word that reads the field as an argument; empty for a field no command reads.
  std::string_view CommandWordOf(std::size_t argument_field) const;
};

ScriptWalk WalkScript(std::vector<ScriptField> fields);

}  // namespace kiv::author
