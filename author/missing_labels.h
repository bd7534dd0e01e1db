#pragma once

// A label that a jump (or the monitor's start) looks for and the script does not hold, told
// with the label most likely meant, and that label named at its own line when it is the one
// looked for written with full-width characters or blanks ("＊end", "*end　").

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "author/diagnostics.h"
#include "author/label_suggestion.h"
#include "author/script_walk.h"

namespace kiv::author {

class MissingLabels {
 public:
  MissingLabels(const ScriptWalk& walk, Diagnostics& found) : walk_(walk), found_(found) {}

  // The script has no "*init".
  void ReportEntry();
  // A jump of `use` whose label is missing.
  void Report(const CommandUse& use, const LabelUse& jump);

 private:
  std::string DidYouMean(FieldOffset meant) const;
  // `field` meant as `label`, which `seeker` looks for.
  void ReportLookAlike(FieldOffset field, std::string_view label, const std::string& seeker);
  LabelSuggestions& suggestions();

  const ScriptWalk& walk_;
  Diagnostics& found_;
  std::optional<LabelSuggestions> suggestions_;  // made at the first missing label
  std::unordered_set<FieldOffset> told_look_alikes_;
};

}  // namespace kiv::author
