#include "author/loop_check.h"

#include <algorithm>
#include <limits>

namespace kiv::author {

namespace {

constexpr std::size_t kUnseen = std::numeric_limits<std::size_t>::max();

// The strongly connected parts of the graph of fields that do not wait, by Tarjan's method
// without recursion (a script's straight runs are thousands of fields long).
std::vector<int> Components(const ScriptWalk& walk, const std::vector<bool>& waits) {
  const std::size_t count = walk.fields.size();
  std::vector<std::size_t> index(count, kUnseen), low(count, 0);
  std::vector<bool> on_stack(count, false);
  std::vector<int> component(count, -1);
  std::vector<std::size_t> stack;
  std::size_t counter = 0;
  int components = 0;
  static const std::vector<std::size_t> kNone;

  const auto successors = [&](std::size_t node) -> const std::vector<std::size_t>& {
    if (waits[node]) return kNone;
    const auto found = walk.next.find(node);
    return found == walk.next.end() ? kNone : found->second;
  };

  struct Frame {
    std::size_t node;
    std::size_t edge;
  };
  for (std::size_t root = 0; root < count; ++root) {
    if (!walk.met[root] || index[root] != kUnseen || waits[root]) continue;
    std::vector<Frame> frames = {{root, 0}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    on_stack[root] = true;
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const std::vector<std::size_t>& next = successors(frame.node);
      if (frame.edge < next.size()) {
        const std::size_t to = next[frame.edge++];
        if (waits[to]) continue;
        if (index[to] == kUnseen) {
          index[to] = low[to] = counter++;
          stack.push_back(to);
          on_stack[to] = true;
          frames.push_back({to, 0});
        } else if (on_stack[to]) {
          low[frame.node] = std::min(low[frame.node], index[to]);
        }
        continue;
      }
      const std::size_t node = frame.node;
      frames.pop_back();
      if (!frames.empty()) low[frames.back().node] = std::min(low[frames.back().node], low[node]);
      if (low[node] == index[node]) {
        std::size_t member;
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

std::vector<LoopFinding> FindLoopsThatNeverWait(const ScriptWalk& walk,
                                                const std::vector<bool>& waits) {
  const std::vector<int> component = Components(walk, waits);
  std::vector<LoopFinding> loops;
  std::vector<bool> reported(walk.fields.size(), false);
  // Every loop closes with a jump back: fields follow each other only forwards.
  std::vector<const CommandUse*> commands;
  for (const CommandUse& use : walk.commands) commands.push_back(&use);
  std::sort(commands.begin(), commands.end(),
            [](const CommandUse* a, const CommandUse* b) { return a->position < b->position; });
  for (const CommandUse* use : commands) {
    const int part = component[use->position];
    if (part < 0 || reported[std::size_t(part)]) continue;
    for (const LabelUse& jump : use->jumps) {
      if (!jump.target || *jump.target + 1 >= walk.fields.size()) continue;
      if (component[*jump.target + 1] != part) continue;
      loops.push_back({jump.field, jump.label});
      reported[std::size_t(part)] = true;
      break;
    }
  }
  return loops;
}

}  // namespace kiv::author
