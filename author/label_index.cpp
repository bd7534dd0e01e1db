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
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  // The texts are all different, so each goes to the first free slot from its hash.
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.field == kNoField) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].field != kNoField) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void LabelIndex::Add(FieldOffset field) {
  // At most half full, so a search ends soon at a free slot.
  if (2 * (used_ + 1) > slots_.size()) Grow();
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
  Slot& slot = slots_[SlotOf(text_of_(first_field))];
  if (slot.field == first_field && slot.reader == kNoField) slot.reader = command;
}

FieldOffset LabelIndex::ReaderOf(FieldOffset first_field) const {
  if (slots_.empty()) return kNoField;
  const Slot& slot = slots_[SlotOf(text_of_(first_field))];
  return slot.field == first_field ? slot.reader : kNoField;
}

}  // namespace kiv::author
