#include "author/runaway_checks.h"

#include <string>

#include "author/text_checks.h"
#include "scenario/command_table.h"

namespace kiv::author {

void ReportRunawayMessage(const ScriptWalk& walk, const CommandUse& message, FieldOffset runaway,
                          Diagnostics& found) {
  found.Error(walk.Line(message.position),
              "/msg has no closing \"//\" before " + Quoted(walk.Text(runaway)) + " on line " +
                  std::to_string(walk.Line(runaway)) +
                  ": the monitor shows that and what follows as text, up to the \"//\" on line " +
                  std::to_string(walk.Line(message.last_argument)));
}

FieldOffset CheckRunawayMenu(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found) {
  // The fields the menu takes as its choices: the pairs before its "//". The field after "//"
  // is any field by the menu's rule, and a menu that always jumps never runs what it holds.
  const std::size_t used = std::size_t(2 * menu.choices);
  for (std::size_t k = 0; k < used && k < menu.arguments.size(); ++k) {
    const FieldOffset field = menu.arguments[k];
    if (scenario::FindCommand(menu.texts[k]) == nullptr) continue;
    const std::string role = std::string(k % 2 == 0 ? "the text" : "the label") + " of choice " +
                             std::to_string(k / 2 + 1);
    found.Error(walk.Line(menu.position),
                "/sel has no closing \"//\" before " + Quoted(walk.Text(field)) + " on line " +
                    std::to_string(walk.Line(field)) + ": the menu reads it as " + role);
    return field;
  }
  return kNoField;
}

}  // namespace kiv::author
