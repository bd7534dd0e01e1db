#include "author/runaway_checks.h"

#include <string>

#include "author/text_checks.h"
#include "common/messages.h"
#include "scenario/command_table.h"

namespace kiv::author {

void ReportRunawayMessage(const ScriptWalk& walk, const CommandUse& message, FieldOffset runaway,
                          Diagnostics& found) {
  found.Error(
      walk.Line(message.position),
      TrFormat("/msg has no closing \"//\" before {1} on line {2}: the monitor shows "
               "that and what follows as text, up to the \"//\" on line {3}",
               Quoted(walk.Text(runaway)), walk.Line(runaway), walk.Line(message.last_argument)));
}

FieldOffset CheckRunawayMenu(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found) {
  // The fields the menu takes as its choices: the pairs before its "//". The field after "//"
  // is any field by the menu's rule, and a menu that always jumps never runs what it holds.
  const std::size_t used = std::size_t(2 * menu.choices);
  for (std::size_t k = 0; k < used && k < menu.arguments.size(); ++k) {
    const FieldOffset field = menu.arguments[k];
    if (scenario::FindCommand(menu.texts[k]) == nullptr) continue;
    const std::size_t choice = k / 2 + 1;
    const std::string role = k % 2 == 0 ? TrFormat("the text of choice {1}", choice)
                                        : TrFormat("the label of choice {1}", choice);
    found.Error(walk.Line(menu.position),
                TrFormat("/sel has no closing \"//\" before {1} on line {2}: the menu reads it "
                         "as {3}",
                         Quoted(walk.Text(field)), walk.Line(field), role));
    return field;
  }
  return kNoField;
}

void CheckChoicePastThree(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found) {
  if (menu.choices < 3 || walk.Ended(menu.after)) return;
  // A "//" behind the third pair is the habit of closing every menu, a label or a command word
  // is the next scene: only a plain field reads as a choice the author meant to offer.
  const std::string_view next = walk.Text(menu.after);
  if (next == "//" || next.starts_with('*') || scenario::FindCommand(next) != nullptr) return;
  found.Warning(walk.Line(menu.position),
                TrFormat("/sel offers three choices at most: {1} on line {2} is never offered",
                         Quoted(next), walk.Line(menu.after)));
}

}  // namespace kiv::author
