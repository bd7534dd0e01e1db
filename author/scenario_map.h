#pragma once

// The scenario's map in Graphviz DOT: labels as nodes, jumps, menu choices and branches as
// labelled edges, a label passed in sequence as a dashed edge, and a missing label in red.

#include <string>

#include "author/script_walk.h"

namespace kiv::author {

std::string ScenarioMapDot(const ScriptWalk& walk);

}  // namespace kiv::author
