#include "author/loop_check.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kiv::author {

namespace {

using Node = std::uint32_t;
constexpr Node kNoNode = UINT32_MAX;

// The command loop's graph with one node per junction of the walk: from a junction the loop
// runs straight on through fields that nothing else leads to, so a node stands for that whole
// run, cut at the first field that waits. Its edges are the jumps of the run (to where they
// land) and, where the run goes on into the next junction, that junction.
struct RunGraph {
  std::vector<std::size_t> edge_start;  // the edges of node i: edges[edge_start[i], [i + 1])
  std::vector<Node> edges;
  std::vector<std::pair<FieldOffset, Node>> jumps;  // commands that jump, with their node
};

Node NodeOf(const ScriptWalk& walk, FieldOffset junction) {
  return Node(walk.JunctionsBefore(junction));
}

// The field waits, or ends every path through it: "*init" is met before the walk starts and
// the loop never runs on from it.
bool StopsThere(const ScriptWalk& walk, FieldOffset field) {
  return walk.Waits(field) || (walk.init && field == *walk.init);
}

RunGraph BuildRunGraph(const ScriptWalk& walk) {
  RunGraph graph;
  const auto& junctions = walk.Junctions();
  graph.edge_start.reserve(junctions.size() + 1);
  for (Node node = 0; node < junctions.size(); ++node) {
    graph.edge_start.push_back(graph.edges.size());
    FieldOffset at = junctions[node];
    if (walk.Ended(at) || !walk.Met(at)) continue;
    while (!StopsThere(walk, at)) {
      FieldOffset next = walk.After(at);
      if (const scenario::CommandEntry* entry = scenario::FindCommand(walk.Text(at))) {
        const CommandUse use = walk.ReadCommand(at, *entry, kNoField);
        for (const LabelUse& jump : use.jumps) {
          if (!jump.target) continue;
          const FieldOffset landing = walk.After(*jump.target);
          if (walk.Ended(landing) || walk.Waits(landing)) continue;
          graph.edges.push_back(NodeOf(walk, landing));
        }
        if (!use.jumps.empty()) graph.jumps.push_back({at, node});
        if (!use.goes_on) break;
        next = use.after;
      }
      if (walk.Ended(next)) break;
      if (walk.IsJunction(next)) {
        if (!walk.Waits(next)) graph.edges.push_back(NodeOf(walk, next));
        break;
      }
      at = next;
    }
  }
  graph.edge_start.push_back(graph.edges.size());
  return graph;
}

// The strongly connected parts of the graph, by Tarjan's method without recursion (a script's
// straight runs can be thousands of nodes long); kNoNode for a node the loop never runs from.
std::vector<Node> Components(const ScriptWalk& walk, const RunGraph& graph) {
  const auto& junctions = walk.Junctions();
  const std::size_t count = junctions.size();
  std::vector<Node> index(count, kNoNode), low(count, 0), component(count, kNoNode);
  std::vector<bool> on_stack(count, false);
  std::vector<Node> stack;
  Node counter = 0, components = 0;

  struct Frame {
    Node node;
    std::size_t edge;
  };
  std::vector<Frame> frames;
  for (Node root = 0; root < count; ++root) {
    const FieldOffset field = junctions[root];
    if (index[root] != kNoNode || walk.Ended(field) || !walk.Met(field) || walk.Waits(field)) {
      continue;
    }
    frames = {{root, graph.edge_start[root]}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    on_stack[root] = true;
    while (!frames.empty()) {
      Frame& frame = frames.back();
      if (frame.edge < graph.edge_start[frame.node + 1]) {
        const Node to = graph.edges[frame.edge++];
        if (index[to] == kNoNode) {
          index[to] = low[to] = counter++;
          stack.push_back(to);
          on_stack[to] = true;
          frames.push_back({to, graph.edge_start[to]});
        } else if (on_stack[to]) {
          low[frame.node] = std::min(low[frame.node], index[to]);
        }
        continue;
      }
      const Node node = frame.node;
      frames.pop_back();
      if (!frames.empty()) low[frames.back().node] = std::min(low[frames.back().node], low[node]);
      if (low[node] == index[node]) {
        Node member;
        do {
          member = stack.back();
          stack.pop_back();
          on_stack[member] = false;
          component[member] = components;
        } while (member != node);
        ++components;
      }
    }
  }
  return component;
}

}  // namespace

std::vector<LoopFinding> FindLoopsThatNeverWait(const ScriptWalk& walk) {
  RunGraph graph = BuildRunGraph(walk);
  const std::vector<Node> component = Components(walk, graph);
  std::vector<LoopFinding> loops;
  std::vector<bool> reported(walk.Junctions().size(), false);
  // Every loop closes with a jump back: fields follow each other only forwards. The first
  // such jump in the script names the loop.
  std::sort(graph.jumps.begin(), graph.jumps.end());
  for (const auto& [position, node] : graph.jumps) {
    const Node part = component[node];
    if (part == kNoNode || reported[part]) continue;
    for (const LabelUse& jump : walk.ReadCommand(position).jumps) {
      if (!jump.target) continue;
      const FieldOffset landing = walk.After(*jump.target);
      if (walk.Ended(landing) || walk.Waits(landing)) continue;
      if (component[NodeOf(walk, landing)] != part) continue;
      loops.push_back({jump.field, JumpLabel(walk, jump)});
      reported[part] = true;
      break;
    }
  }
  return loops;
}

}  // namespace kiv::author
