/*
 * Turns typed press names into Press values and back, and gives the pad keys behind each one.
 * ParsePresses and PressName share one name table, so the text PressesText builds from listed
 * presses parses back to the same list. HoldOf has its own switch, so a new press needs an entry
 * in both, and in the error text of ParsePresses.
 */
#include "scenario/pad_presses.h"

#include <array>
#include <cctype>
#include <utility>

#include "common/messages.h"

namespace kiv::scenario {

namespace {

using platform::Key;

constexpr std::array<std::pair<Press, std::string_view>, 8> kNames = {{
    {Press::A, "A"},
    {Press::Up, "Up"},
    {Press::Down, "Down"},
    {Press::Left, "Left"},
    {Press::Right, "Right"},
    {Press::X, "X"},
    {Press::Save, "Save"},
    {Press::Load, "Load"},
}};

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for a negative char, which a byte above 127 can be.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

PressHold HoldOf(Press press) {
  switch (press) {
    case Press::A:
      return {{Key::Z}, 1};
    case Press::Up:
      return {{Key::Up}, 2};
    case Press::Down:
      return {{Key::Down}, 2};
    case Press::Left:
      return {{Key::Left}, 2};
    case Press::Right:
      return {{Key::Right}, 2};
    case Press::X:
      return {{Key::X}, 2};
    case Press::Save:
      return {{Key::Ctrl, Key::Down}, 1};
    case Press::Load:
      return {{Key::Ctrl, Key::Up}, 1};
  }
  // Reached only by a value outside the enum: no keys, one sampling.
  return {};
}

std::string_view PressName(Press press) {
  for (const auto& [each, name] : kNames) {
    if (each == press) return name;
  }
  return "?";
}

std::optional<std::vector<Press>> ParsePresses(std::string_view text, std::string& error) {
  std::vector<Press> presses;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t' || text[at] == ',') {
      ++at;
      continue;
    }
    // In "A, Down" the first word ends at 1; the loop then skips 1 and 2 before reading Down.
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != ',') ++end;
    const std::string_view word = text.substr(at, end - at);
    bool known = false;
    for (const auto& [press, name] : kNames) {
      if (SameLetters(word, name)) {
        presses.push_back(press);
        known = true;
        break;
      }
    }
    if (!known) {
      error = TrFormat(
          "unknown key \"{1}\" (the keys are A, Up, Down, Left, Right, X, Save and Load)", word);
      // The presses already read are dropped; an empty text, by contrast, gives an empty list.
      return std::nullopt;
    }
    at = end;
  }
  return presses;
}

std::string PressesText(std::span<const Press> presses) {
  std::string text;
  for (const Press press : presses) {
    if (!text.empty()) text += ' ';
    text += PressName(press);
  }
  return text;
}

}  // namespace kiv::scenario
