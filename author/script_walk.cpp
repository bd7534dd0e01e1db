#include "author/script_walk.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace kiv::author {

namespace {

using scenario::Argument;
using scenario::Command;
using scenario::CommandEntry;
using scenario::Fields;

bool IsLabelField(std::string_view text) {
  return !text.empty() && text.front() == '*';
}

class Walker {
 public:
  explicit Walker(ScriptWalk& walk) : walk_(walk) {}

  void WalkFrom(std::size_t start, std::string region) {
    queue_.push_back({start, std::move(region)});
    while (!queue_.empty()) {
      Entry entry = std::move(queue_.front());
      queue_.pop_front();
      WalkStretch(entry);
    }
  }

 private:
  struct Entry {
    std::size_t position;
    std::string region;
  };

  std::size_t FieldCount() const { return walk_.fields.size(); }

  // Reads the field at `at` as the next argument of `use`, as ReadField would; false when the
  // script has ended.
  bool Read(CommandUse& use, std::size_t& at) {
    if (at >= FieldCount()) {
      use.ran_out = true;
      return false;
    }
    use.arguments.push_back(at);
    walk_.read_by.emplace(at, use.position);
    ++at;
    return true;
  }

  void AddJump(CommandUse& use, std::size_t field, std::string caption, std::string role) {
    LabelUse jump{field, "*" + walk_.fields[field].text, std::move(caption), std::move(role), {}};
    jump.target = walk_.FindLabel(jump.label);
    use.jumps.push_back(std::move(jump));
  }

  // Follows the command loop from one entry until it ends, jumps away or joins a stretch
  // already walked.
  void WalkStretch(const Entry& entry) {
    std::string region = entry.region;
    std::size_t at = entry.position;
    while (at < FieldCount() && !walk_.met[at]) {
      walk_.met[at] = true;
      const std::size_t here = at;
      std::vector<std::size_t>& next = walk_.next[here];
      const ScriptField& field = walk_.fields[here];
      const CommandEntry* command = scenario::FindCommand(field.text);
      ++at;
      if (command == nullptr) {
        if (IsLabelField(field.text)) {
          walk_.labels.push_back({here, region});
          region = field.text;
        }
        if (at < FieldCount()) next.push_back(at);
        continue;
      }

      CommandUse use;
      use.position = here;
      use.entry = command;
      use.region = region;
      bool goes_on = ReadArguments(use, at);
      if (use.ran_out) goes_on = false;
      if (command->command == Command::Exit) goes_on = false;

      for (const LabelUse& jump : use.jumps) {
        if (!jump.target) continue;
        const std::size_t after = *jump.target + 1;
        if (after < FieldCount()) next.push_back(after);
        queue_.push_back({after, walk_.fields[*jump.target].text});
      }
      walk_.commands.push_back(std::move(use));
      if (!goes_on) return;
      if (at < FieldCount()) next.push_back(at);
    }
  }

  // Reads the command's fields; returns whether the loop goes on after them (false after a
  // jump that always happens).
  bool ReadArguments(CommandUse& use, std::size_t& at) {
    const CommandEntry& command = *use.entry;
    const std::string_view word = command.word;
    switch (command.fields) {
      case Fields::MessageText:
        while (Read(use, at)) {
          if (walk_.fields[use.arguments.back()].text == "//") break;
        }
        return true;
      case Fields::MenuChoices: {
        use.menu = scenario::ReadMenuChoices([&]() -> std::string {
          if (!Read(use, at)) return {};
          return walk_.fields[use.arguments.back()].text;
        });
        if (use.ran_out) return false;
        // The rows the cursor can reach; a menu without choices stands for the label after "//".
        const int rows = std::max(use.menu.count, 1);
        for (int j = 0; j < rows; ++j) {
          const std::size_t label_field = use.arguments[std::size_t(2 * j + 1)];
          const std::string caption = use.menu.count == 0 ? std::string() : use.menu.texts[j];
          AddJump(use, label_field, caption, "a choice of /sel");
        }
        return false;
      }
      case Fields::Fixed:
        break;
    }
    bool always_jumps = false;
    bool falls_through = false;
    int branch = 0;
    for (const Argument argument : command.Arguments()) {
      if (!Read(use, at)) return false;
      const std::size_t field = use.arguments.back();
      if (argument == Argument::Label) {
        AddJump(use, field, "", "the jump of " + std::string(word));
        always_jumps = true;
      } else if (argument == Argument::BranchLabel) {
        const bool on = branch++ == 0;
        const std::string number = walk_.fields[use.arguments.front()].text;
        if (walk_.fields[field].text == "//") {
          falls_through = true;
        } else {
          AddJump(use, field, "switch " + number + (on ? " on" : " off"),
                  std::string("the ") + (on ? "on" : "off") + " branch of " + std::string(word));
        }
      }
    }
    if (always_jumps) return false;
    if (branch > 0) return falls_through;
    return true;
  }

  ScriptWalk& walk_;
  std::deque<Entry> queue_;
};

}  // namespace

std::optional<std::size_t> ScriptWalk::FindLabel(std::string_view label) const {
  if (!IsLabelField(label)) return std::nullopt;
  const auto found = first_field.find(label);
  if (found == first_field.end()) return std::nullopt;
  return found->second;
}

std::string_view ScriptWalk::CommandWordOf(std::size_t argument_field) const {
  const auto found = read_by.find(argument_field);
  if (found == read_by.end()) return {};
  return fields[found->second].text;
}

ScriptWalk WalkScript(std::vector<ScriptField> fields) {
  ScriptWalk walk;
  walk.fields = std::move(fields);
  for (std::size_t i = 0; i < walk.fields.size(); ++i)
    walk.first_field.emplace(walk.fields[i].text, i);
  walk.met.assign(walk.fields.size(), false);

  Walker walker(walk);
  walk.init = walk.FindLabel("*init");
  if (walk.init) {
    walk.labels.push_back({*walk.init, ""});
    walk.met[*walk.init] = true;
    walker.WalkFrom(*walk.init + 1, "*init");
  }
  // Scenes that nothing reaches yet: from each label field that no command read as an
  // argument, in the order of the script.
  for (std::size_t i = 0; i < walk.fields.size(); ++i) {
    if (walk.met[i] || walk.read_by.count(i) != 0 || !IsLabelField(walk.fields[i].text)) continue;
    walker.WalkFrom(i, "");
  }
  // And what follows a jump, a menu or "/exit" with no label in front: fields after "*init"
  // that neither a path nor a command has read. Fields in front of "*init" are reached only
  // by a jump, so they are left alone.
  for (std::size_t i = walk.init ? *walk.init + 1 : 0; i < walk.fields.size(); ++i) {
    if (walk.met[i] || walk.read_by.count(i) != 0) continue;
    walker.WalkFrom(i, "");
  }
  return walk;
}

}  // namespace kiv::author
