#include "author/scenario_map.h"

#include <set>
#include <tuple>
#include <vector>

#include "common/shift_jis.h"

namespace kiv::author {

namespace {

// A DOT string: UTF-8 in double quotes, with quotes and backslashes escaped.
std::string DotString(std::string_view shift_jis) {
  std::string text = "\"";
  for (const char c : sjis::ToUtf8(shift_jis)) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + "\"";
}

}  // namespace

std::string ScenarioMapDot(const ScriptWalk& walk) {
  std::string dot = "digraph scenario {\n  node [shape=box];\n";
  // Nodes in the order the walk meets them, "*init" first, so the map reads from its start.
  std::vector<std::string> nodes;
  std::set<std::string> known;
  const auto add_node = [&](const std::string& label) {
    if (known.insert(label).second) nodes.push_back(label);
  };
  std::set<std::string> missing;
  std::set<std::tuple<std::string, std::string, std::string, bool>> edges;
  for (const LabelPass& pass : walk.labels) {
    const std::string& label = walk.fields[pass.field].text;
    add_node(label);
    if (!pass.from_region.empty()) edges.insert({pass.from_region, label, "", true});
  }
  for (const CommandUse& use : walk.commands) {
    // Commands that no label stands over (after a jump, before any label) have no node.
    if (use.region.empty()) continue;
    for (const LabelUse& jump : use.jumps) {
      if (!jump.target) missing.insert(jump.label);
      add_node(use.region);
      add_node(jump.label);
      edges.insert({use.region, jump.label, jump.caption, false});
    }
  }
  for (const std::string& node : nodes) {
    dot += "  " + DotString(node);
    if (missing.count(node) != 0) dot += " [color=red, fontcolor=red, style=dashed]";
    dot += ";\n";
  }
  for (const auto& [from, to, caption, in_sequence] : edges) {
    dot += "  " + DotString(from) + " -> " + DotString(to);
    if (in_sequence) {
      dot += " [style=dashed]";
    } else if (!caption.empty()) {
      dot += " [label=" + DotString(caption) + "]";
    }
    dot += ";\n";
  }
  return dot + "}\n";
}

}  // namespace kiv::author
