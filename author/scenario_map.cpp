#include "author/scenario_map.h"

#include <algorithm>
#include <string_view>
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

// A label as the map names it, "*" included: a label field's text, or the "*" that a jump
// puts in front of its argument. Held as the name after the "*", a view into the script.
struct LabelName {
  std::string_view after_star;

  std::string Text() const { return "*" + std::string(after_star); }
  auto operator<=>(const LabelName&) const = default;
};

LabelName OfLabelField(const ScriptWalk& walk, FieldOffset field) {
  return {walk.Text(field).substr(1)};
}

struct Edge {
  LabelName from, to;
  std::string caption;
  bool in_sequence = false;

  auto operator<=>(const Edge&) const = default;
};

}  // namespace

std::string ScenarioMapDot(const ScriptWalk& walk) {
  std::string dot = "digraph scenario {\n  node [shape=box];\n";
  // Nodes in the order the walk meets them, "*init" first, so the map reads from its start:
  // each name with the place it was first met, sorted by name to drop the later ones.
  std::vector<std::pair<LabelName, std::size_t>> met;
  const auto add_node = [&](LabelName label) { met.push_back({label, met.size()}); };
  std::vector<LabelName> missing;
  std::vector<Edge> edges;
  for (const LabelPass& pass : walk.labels) {
    const LabelName label = OfLabelField(walk, pass.field);
    add_node(label);
    if (pass.from_region != kNoField) {
      edges.push_back({OfLabelField(walk, pass.from_region), label, "", true});
    }
  }
  for (const JumpingCommand& command : walk.jumping) {
    // Commands that no label stands over (after a jump, before any label) have no node.
    if (command.region == kNoField) continue;
    const LabelName region = OfLabelField(walk, command.region);
    const CommandUse use = walk.ReadCommand(command.position, command.region);
    for (const LabelUse& jump : use.jumps) {
      const LabelName to{walk.Text(jump.field)};
      if (!jump.target) missing.push_back(to);
      add_node(region);
      add_node(to);
      edges.push_back({region, to, JumpCaption(walk, use, jump), false});
    }
  }
  std::stable_sort(met.begin(), met.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  met.erase(std::unique(met.begin(), met.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            met.end());
  std::sort(met.begin(), met.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  std::sort(missing.begin(), missing.end());
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  for (const auto& [node, order] : met) {
    dot += "  " + DotString(node.Text());
    if (std::binary_search(missing.begin(), missing.end(), node)) {
      dot += " [color=red, fontcolor=red, style=dashed]";
    }
    dot += ";\n";
  }
  for (const Edge& edge : edges) {
    dot += "  " + DotString(edge.from.Text()) + " -> " + DotString(edge.to.Text());
    if (edge.in_sequence) {
      dot += " [style=dashed]";
    } else if (!edge.caption.empty()) {
      dot += " [label=" + DotString(edge.caption) + "]";
    }
    dot += ";\n";
  }
  return dot + "}\n";
}

}  // namespace kiv::author
