// Saving and loading again: any switches and any label a script's field can hold give back
// exactly those switches and that label.
//
// Input: 16 bytes of switches (bit j of byte k is switch 8k + j), then the label's text after
// its "*". The text is made into a label a script can hold: no line end, and when it holds a
// double quote (so it stood unquoted in the script) no comma and no blank at its end.
//
// Properties: FormatSave accepts the label; ParseSave of the whole file gives back the same
// switches and label; every first part of the file either asks for more bytes or gives that
// same result.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "scenario/failures.h"
#include "scenario/save_format.h"

namespace {

using kiv::fuzz::Violated;

constexpr std::size_t kSwitchBytes = 16;
constexpr std::string_view kFileName = "kivdata.dat";

std::string LabelFrom(std::string_view text) {
  std::string label = "*";
  for (char c : text) {
    if (c != '\r' && c != '\n') label.push_back(c);
  }
  if (label.find('"') != std::string::npos) {
    std::erase(label, ',');
    while (label.back() == ' ' || label.back() == '\t') label.pop_back();
  }
  return label;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSwitchBytes) return 0;
  std::array<std::uint8_t, 128> switches{};
  for (std::size_t i = 0; i < switches.size(); ++i) switches[i] = (data[i / 8] >> (i % 8)) & 1;
  const std::string label = LabelFrom(kiv::fuzz::AsText(data + kSwitchBytes, size - kSwitchBytes));

  std::string saved;
  try {
    saved = kiv::scenario::FormatSave(switches, label);
  } catch (const kiv::scenario::ScenarioFailure&) {
    Violated("a label a script can hold could not be saved");
  }

  const auto is_the_save = [&](const std::optional<kiv::scenario::SaveContents>& loaded) {
    return loaded && loaded->switches == switches && loaded->label == label;
  };
  try {
    if (!is_the_save(kiv::scenario::ParseSave(saved, true, kFileName))) {
      Violated("a save loads as another save");
    }
    for (std::size_t length = 0; length < saved.size(); ++length) {
      const auto part = kiv::scenario::ParseSave(saved.substr(0, length), false, kFileName);
      if (part && !is_the_save(part)) Violated("a first part of a save loads as another save");
    }
  } catch (const kiv::scenario::ScenarioFailure&) {
    Violated("a save was refused by the load");
  }
  return 0;
}
