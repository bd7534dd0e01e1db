#pragma once

// A "/msg" or a "/sel" whose "//" is missing, found where it was made: the message window reads
// text fields up to "//", and the menu reads its pairs, whatever they hold, so a missing "//"
// lets them read on into the author's next command words. The command table says which fields
// those are.

#include "author/diagnostics.h"
#include "author/script_walk.h"

namespace kiv::author {

// One error at the "/msg": where its text ran on to, and where the message ends instead.
void ReportRunawayMessage(const ScriptWalk& walk, const CommandUse& message, FieldOffset runaway,
                          Diagnostics& found);

// A menu whose choices run into a command word: one error at the "/sel"; returns the field
// from which the menu's fields are the author's next commands (kNoField for a whole menu).
FieldOffset CheckRunawayMenu(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found);

// A menu of three pairs followed by what looks like a fourth choice: the menu reads no more
// than three pairs and jumps, so the fourth is never offered and the command loop never runs
// its fields either. One warning at the "/sel".
void CheckChoicePastThree(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found);

}  // namespace kiv::author
