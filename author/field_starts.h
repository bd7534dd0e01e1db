#pragma once

// Bits for the fields of the script, one a byte, named by the offset where a field starts.
//
// FieldStarts marks where each field starts: the field after any field is then the next bit
// set, found in a word or two, where reading the field again would scan its bytes. Every walk
// steps from field to field many times over (the walk, each command read again for the
// checks), so the step is what the check of a large script spends most of its time on.
// FieldBits is what the walk notes of each field (met, read as an argument, waits, ...); the
// two share their layout, so the fields not yet met are found a word of 64 bytes at a time.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kiv::author {

class FieldBits {
 public:
  FieldBits() = default;
  // Room for offsets 0 to `end`, none set.
  explicit FieldBits(std::size_t end) : words_(end / 64 + 1, 0) {}

  void Set(std::size_t offset) { words_[offset / 64] |= Bit(offset); }
  void Clear(std::size_t offset) { words_[offset / 64] &= ~Bit(offset); }
  // Clears every offset after `offset`.
  void ClearAfter(std::size_t offset) {
    std::size_t word = offset / 64;
    words_[word] &= ~(~std::uint64_t(1) << (offset % 64));
    for (++word; word < words_.size(); ++word) words_[word] = 0;
  }
  bool Test(std::size_t offset) const { return (words_[offset / 64] & Bit(offset)) != 0; }
  bool operator[](std::size_t offset) const { return Test(offset); }

  // Calls `visit` with each offset set, in order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (std::size_t k = 0; k < words_.size(); ++k) {
      for (std::uint64_t bits = words_[k]; bits != 0; bits &= bits - 1) {
        visit(k * 64 + std::size_t(std::countr_zero(bits)));
      }
    }
  }

  // How many offsets before `offset` are set, with `before` the counts before each word (as
  // CountsBeforeWords gives them).
  std::size_t CountBefore(std::size_t offset, const std::vector<std::uint32_t>& before) const {
    const std::uint64_t below = Bit(offset) - 1;
    return before[offset / 64] + std::size_t(std::popcount(words_[offset / 64] & below));
  }
  std::vector<std::uint32_t> CountsBeforeWords() const {
    std::vector<std::uint32_t> before(words_.size());
    std::uint32_t count = 0;
    for (std::size_t k = 0; k < words_.size(); ++k) {
      before[k] = count;
      count += std::uint32_t(std::popcount(words_[k]));
    }
    return before;
  }

  std::size_t WordCount() const { return words_.size(); }
  std::uint64_t Word(std::size_t k) const { return words_[k]; }

 private:
  static std::uint64_t Bit(std::size_t offset) { return std::uint64_t(1) << (offset % 64); }
  std::vector<std::uint64_t> words_;
};

class FieldStarts {
 public:
  FieldStarts() = default;
  // Room for offsets 0 to `end`, none marked.
  explicit FieldStarts(std::size_t end) : bits_(end), end_(end) {}

  void Mark(std::size_t offset) { bits_.Set(offset); }
  void Unmark(std::size_t offset) { bits_.Clear(offset); }
  void UnmarkAfter(std::size_t offset) { bits_.ClearAfter(offset); }
  // Marks the offset after each comma, LF, and CR with no LF after it: where the field after
  // an unquoted field starts. A quoted field may hold commas, and its false starts are
  // unmarked by whoever reads it.
  void MarkAfterFieldEnds(std::string_view text);

  // The first marked offset after `offset`; `end` when none is.
  std::size_t After(std::size_t offset) const {
    return Scan(offset + 1, [this](std::size_t word) { return bits_.Word(word); });
  }

  // The first marked offset at or after `offset` that is set in neither `a` nor `b`; `end`
  // when none is.
  std::size_t FirstFromSetInNeither(std::size_t offset, const FieldBits& a,
                                    const FieldBits& b) const {
    return Scan(offset, [&](std::size_t word) {
      return bits_.Word(word) & ~(a.Word(word) | b.Word(word));
    });
  }

 private:
  template <typename WordOf>
  std::size_t Scan(std::size_t offset, WordOf word_of) const {
    if (offset >= end_) return end_;
    std::size_t word = offset / 64;
    std::uint64_t bits = word_of(word) & (~std::uint64_t(0) << (offset % 64));
    while (bits == 0) {
      if (++word == bits_.WordCount()) return end_;
      bits = word_of(word);
    }
    return word * 64 + std::size_t(std::countr_zero(bits));
  }

  FieldBits bits_;
  std::size_t end_ = 0;
};

}  // namespace kiv::author
