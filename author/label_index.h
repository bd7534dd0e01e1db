#pragma once

// The first field of each label text, as JumpToLabel finds it, in an open-addressed table of
// offsets: a label costs three 32-bit numbers (its field, its hash, the command that reads it)
// and part of a free slot, and its text stays in the script.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kiv::author {

using FieldOffset = std::uint32_t;  // where a field starts in the script
inline constexpr FieldOffset kNoField = UINT32_MAX;

class LabelIndex {
 public:
  // `text_of` gives the text of the field at an offset.
  explicit LabelIndex(std::function<std::string_view(FieldOffset)> text_of)
      : text_of_(std::move(text_of)) {}

  // Keeps `field` as the first field of its text unless one is kept already.
  void Add(FieldOffset field);
  // The first field of the text, or kNoField.
  FieldOffset Find(std::string_view label) const;

  // The command word that reads the first field of a label text as an argument, noted by the
  // walk: the first one to read it is kept. kNoField when none does.
  void NoteReader(FieldOffset first_field, FieldOffset command);
  FieldOffset ReaderOf(FieldOffset first_field) const;

  // Calls `visit` with the first field of each label text, in no particular order.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Slot& slot : slots_) {
      if (slot.field != kNoField) visit(slot.field);
    }
  }

 private:
  struct Slot {
    FieldOffset field = kNoField;
    // Of the text's hash: most slots that are looked at on the way are told apart by it,
    // without reading their field from the script.
    std::uint32_t hash = 0;
  };

  // Where the text is, or the free slot for it.
  std::size_t SlotOf(std::string_view label, std::size_t hash) const;
  std::size_t SlotOf(std::string_view label) const;
  void Grow();

  std::function<std::string_view(FieldOffset)> text_of_;
  std::vector<Slot> slots_;
  // The reader of each slot's label, apart: a search looks at the slots alone, eight bytes each.
  std::vector<FieldOffset> readers_;
  std::size_t used_ = 0;
};

}  // namespace kiv::author
