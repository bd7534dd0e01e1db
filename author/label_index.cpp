#include "author/label_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kiv::author {

namespace {

constexpr std::uint64_t kMix = 0xBF58476D1CE4E5B9ULL;

std::uint64_t Mixed(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * kMix;
  return h ^ (h >> 31);
}

// Eight bytes at a time: labels are short, and a jump hashes its label each time it is read.
std::uint64_t HashOf(std::string_view text) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = Mixed(h, word);
  }
  if (i < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, text.size() - i);
    h = Mixed(h, word);
  }
  h = (h ^ (h >> 29)) * 0x94D049BB133111EBULL;
  return h ^ (h >> 32);
}

}  // namespace

LabelIndex::LabelIndex(FieldTexts texts, const std::vector<FieldOffset>& label_fields,
                       std::vector<FieldOffset>& duplicates) {
  // At most half full, so a search ends soon at a free slot, most often at the first slot it
  // looks at.
  const std::size_t slots = std::bit_ceil(std::max<std::size_t>(64, 2 * label_fields.size()));
  shift_ = 64 - unsigned(std::countr_zero(slots));
  slots_.assign(slots, Slot{});
  std::vector<std::uint64_t> hashes;
  hashes.reserve(label_fields.size());
  for (const FieldOffset field : label_fields) hashes.push_back(HashOf(texts(field).substr(1)));
  // The slots of the labels this far ahead are asked for while this one is filled in.
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0; k < label_fields.size(); ++k) {
    if (k + kAhead < hashes.size()) __builtin_prefetch(&slots_[HomeOf(hashes[k + kAhead])]);
    const FieldOffset field = label_fields[k];
    Slot& slot = slots_[SlotOf(texts(field).substr(1), hashes[k], texts)];
    if (slot.field != kNoField) {
      duplicates.push_back(field);
      continue;
    }
    slot.field = field;
    slot.tag = std::uint32_t(hashes[k]);
  }
}

std::size_t LabelIndex::SlotOf(std::string_view name, std::uint64_t hash, FieldTexts texts) const {
  const auto tag = std::uint32_t(hash);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = HomeOf(hash);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.field == kNoField) return i;
    // Every field in the table is a label's, its text "*" and then its name.
    if (slot.tag == tag && texts(slot.field).substr(1) == name) return i;
  }
}

FieldOffset LabelIndex::FindNamed(std::string_view name, FieldTexts texts) const {
  if (slots_.empty()) return kNoField;
  return slots_[SlotOf(name, HashOf(name), texts)].field;
}

void LabelIndex::Prefetch(std::string_view name) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[HomeOf(HashOf(name))]);
}

}  // namespace kiv::author
