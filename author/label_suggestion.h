#pragma once

// "Did you mean": for a label that a jump looks for and the script does not hold, the one label
// the author most likely meant. A label is close when it is equal once letter case and
// character width are folded, or a small edit away: at most two characters inserted, left out,
// changed or swapped with a neighbour, and at most a third of the name. A suggestion is made
// only when exactly one label is closest, so it is never a guess between two.
//
// The labels are looked at only for the labels that are missing, each missing text once, and
// only while the labels looked at add up to at most `kMaxComparisons`: a script of a thousand
// labels gets suggestions for its first 4000 missing labels, one of a hundred thousand labels
// for its first 40, and the check stays in proportion to the script.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "author/label_index.h"

namespace kiv::author {

// The edit distance with swaps of neighbours (restricted Damerau-Levenshtein) between two
// strings of characters, or `limit` + 1 when it is larger than `limit`.
int EditDistance(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                 int limit);

// Past this many characters only labels equal once folded are suggested: a name that long is
// pasted, not typed, and the distance costs the square of the length.
inline constexpr std::size_t kMaxEditedLength = 64;

using CharacterMask = std::array<std::uint64_t, 2>;

class LabelSuggestions {
 public:
  static constexpr std::size_t kMaxComparisons = 4'000'000;

  explicit LabelSuggestions(std::function<std::string_view(FieldOffset)> text_of)
      : text_of_(std::move(text_of)) {}

  // A field a jump might have meant: a label, or a look-alike of one ("＊end").
  void AddCandidate(FieldOffset field) { fields_.push_back(field); }

  // The one candidate closest to `label` ("*" included), or nothing.
  std::optional<FieldOffset> ClosestTo(std::string_view label);

 private:
  struct Candidate {
    FieldOffset field;
    std::vector<std::uint16_t> key;  // the characters of the folded text, "*" left out
    CharacterMask mask;              // which characters it holds (see MaskOf)
  };
  void Prepare();

  std::function<std::string_view(FieldOffset)> text_of_;
  std::vector<FieldOffset> fields_;
  std::vector<Candidate> candidates_;
  bool prepared_ = false;
  std::unordered_map<std::string, std::optional<FieldOffset>> answered_;
  std::size_t comparisons_ = 0;
};

}  // namespace kiv::author
