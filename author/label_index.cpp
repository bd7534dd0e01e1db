#include "author/label_index.h"

namespace kiv::author {

namespace {

std::size_t HashOf(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

}  // namespace

std::size_t LabelIndex::SlotOf(std::string_view label, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  const auto short_hash = static_cast<std::uint32_t>(hash);
  for (std::size_t i = short_hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.field == kNoField) return i;
    if (slot.hash == short_hash && text_of_(slot.field) == label) return i;
  }
}

std::size_t LabelIndex::SlotOf(std::string_view label) const {
  return SlotOf(label, HashOf(label));
}

void LabelIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  std::vector<FieldOffset> old_readers = std::move(readers_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  readers_.assign(slots_.size(), kNoField);
  // The texts are all different, so each goes to the first free slot from its hash.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t j = 0; j < old.size(); ++j) {
    if (old[j].field == kNoField) continue;
    std::size_t i = old[j].hash & mask;
    while (slots_[i].field != kNoField) i = (i + 1) & mask;
    slots_[i] = old[j];
    readers_[i] = old_readers[j];
  }
}

void LabelIndex::Add(FieldOffset field) {
  // At most three quarters full, so a search ends soon at a free slot, a cache line or two
  // away: the table of a large script is larger than the cache, and a look at a slot far away
  // is what a search costs.
  if (4 * (used_ + 1) > 3 * slots_.size()) Grow();
  const std::string_view text = text_of_(field);
  const std::size_t hash = HashOf(text);
  Slot& slot = slots_[SlotOf(text, hash)];
  if (slot.field != kNoField) return;
  slot.field = field;
  slot.hash = static_cast<std::uint32_t>(hash);
  ++used_;
}

FieldOffset LabelIndex::Find(std::string_view label) const {
  if (slots_.empty()) return kNoField;
  return slots_[SlotOf(label)].field;
}

void LabelIndex::NoteReader(FieldOffset first_field, FieldOffset command) {
  if (slots_.empty()) return;
  const std::size_t i = SlotOf(text_of_(first_field));
  if (slots_[i].field == first_field && readers_[i] == kNoField) readers_[i] = command;
}

FieldOffset LabelIndex::ReaderOf(FieldOffset first_field) const {
  if (slots_.empty()) return kNoField;
  const std::size_t i = SlotOf(text_of_(first_field));
  return slots_[i].field == first_field ? readers_[i] : kNoField;
}

}  // namespace kiv::author
