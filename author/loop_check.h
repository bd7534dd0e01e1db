#pragma once

// Loops of jumps that never wait for the player. The command loop itself never pauses, so a
// cycle of fields with no message page, menu or delay in it keeps the monitor spinning for
// ever once entered (a branch on a switch may leave it only if the switch changes, and nothing
// in such a loop waits for the player to change anything).

#include <string>
#include <vector>

#include "author/script_walk.h"

namespace kiv::author {

struct LoopFinding {
  FieldOffset jump_field;  // the label argument of the jump that closes the loop
  std::string label;       // "*" included
};

// Over a walk whose visitor said which commands wait for the player.
std::vector<LoopFinding> FindLoopsThatNeverWait(const ScriptWalk& walk);

}  // namespace kiv::author
