#pragma once

// Where each field of the script starts, one bit a byte: the field after any field is then
// the next bit set, found in a word or two, where reading the field again would scan its
// bytes. Every walk steps from field to field many times over (the walk, its passes over what
// is not yet reached, each command read again for the checks), so the step is what the check
// of a large script spends most of its time on.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiv::author {

class FieldStarts {
 public:
  FieldStarts() = default;
  // Room for offsets 0 to `end`, none marked.
  explicit FieldStarts(std::size_t end) : words_(end / 64 + 1, 0), end_(end) {}

  void Mark(std::size_t offset) { words_[offset / 64] |= std::uint64_t(1) << (offset % 64); }

  // The first marked offset after `offset`; `end` when none is.
  std::size_t After(std::size_t offset) const {
    std::size_t word = offset / 64;
    std::uint64_t bits = words_[word] & (~std::uint64_t(1) << (offset % 64));
    while (bits == 0) {
      if (++word == words_.size()) return end_;
      bits = words_[word];
    }
    return word * 64 + std::size_t(std::countr_zero(bits));
  }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t end_ = 0;
};

}  // namespace kiv::author
