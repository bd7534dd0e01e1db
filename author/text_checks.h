#pragma once

// Text that the screen will not show, found by laying it out with the screen's own rules, and
// bytes of the script that are no Shift-JIS.

#include <string>
#include <string_view>
#include <vector>

#include "author/diagnostics.h"
#include "author/script_walk.h"

namespace kiv::author {

// Lays out the text fields of one "/msg" (the fields before its "//") as the message window
// does; returns whether it stops at a page wait.
bool CheckMessageText(const ScriptWalk& walk, const CommandUse& message, Diagnostics& found);

// Lays out each choice text of a menu from its row as PrintText does.
void CheckMenuText(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found);

// Whether every byte of the script is part of a Shift-JIS character.
bool IsPlainShiftJis(std::string_view script);

// Every line of the script whose bytes are not all Shift-JIS characters.
void CheckShiftJis(std::string_view script, Diagnostics& found);

// A script text for a finding: in double quotes, in UTF-8; a text of more than 4096 bytes by
// its start, the quote followed by how much was left out.
std::string Quoted(std::string_view shift_jis);

}  // namespace kiv::author
