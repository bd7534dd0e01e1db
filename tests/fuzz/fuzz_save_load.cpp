// Loading kivdata.dat from any bytes, whole and in growing first parts, as the load reads it.
//
// Properties: the whole file either is refused with a ScenarioFailure or gives 128 switches
// of 0 or 1 and a label, never "more bytes needed"; a first part of the file either asks for
// more, or gives what the whole file gives, or is refused only when the whole file is too, so
// reading no further than the label never changes what loads; and what loads, saved again,
// loads as the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_support.h"
#include "scenario/failures.h"
#include "scenario/save_format.h"

namespace {

using kiv::fuzz::Violated;
using kiv::scenario::SaveContents;

constexpr std::string_view kFileName = "kivdata.dat";

bool Same(const SaveContents& a, const SaveContents& b) {
  return a.switches == b.switches && a.label == b.label;
}

// The load of `bytes`; empty when it is refused.
std::optional<SaveContents> LoadWhole(std::string_view bytes) {
  try {
    std::optional<SaveContents> contents = kiv::scenario::ParseSave(bytes, true, kFileName);
    if (!contents) Violated("a whole file asked for more bytes");
    return contents;
  } catch (const kiv::scenario::ScenarioFailure&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = kiv::fuzz::AsText(data, size);
  const std::optional<SaveContents> whole = LoadWhole(bytes);
  if (whole) {
    for (std::uint8_t value : whole->switches) {
      if (value > 1) Violated("a switch loaded as neither 0 nor 1");
    }
  }

  for (std::size_t length = 0; length <= size; ++length) {
    try {
      const std::optional<SaveContents> part =
          kiv::scenario::ParseSave(bytes.substr(0, length), false, kFileName);
      if (part && (!whole || !Same(*part, *whole))) {
        Violated("a first part of the file loads as something else than the whole");
      }
    } catch (const kiv::scenario::ScenarioFailure&) {
      if (whole) Violated("a first part of the file was refused, the whole file was not");
    }
  }

  if (whole) {
    std::string saved;
    try {
      saved = kiv::scenario::FormatSave(whole->switches, whole->label);
    } catch (const kiv::scenario::ScenarioFailure&) {
      return 0;  // a label no field can hold, which a hand-edited file may still give
    }
    const std::optional<SaveContents> again = LoadWhole(saved);
    if (!again || !Same(*again, *whole)) Violated("a loaded save, saved again, loads otherwise");
  }
  return 0;
}
