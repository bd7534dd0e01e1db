#pragma once

// The first field of each label text, as JumpToLabel finds it, in an open-addressed table of
// offsets: a label costs two 32-bit numbers (its field and its hash) and a free slot or more,
// and its text stays in the script.
//
// A label is hashed without its "*", so the field of a jump ("forest" for "*forest") is looked
// up as it stands in the script, with no text put together for it. The table is made once,
// at its full size, from every label field of the script; a jump then costs a hash and, most
// often, one look at one slot. The table of a large script is larger than the cache, so that
// look is what a search costs: the table is filled with the slots of labels further on
// already on their way, and a menu asks for the slots of all its choices before it looks.

#include <cstdint>
#include <string_view>
#include <vector>

#include "author/field_starts.h"
#include "scenario/script_reader.h"

namespace kiv::author {

using FieldOffset = std::uint32_t;  // where a field starts in the script
inline constexpr FieldOffset kNoField = UINT32_MAX;

// The text of a field of the script, read up to where the next field starts.
struct FieldTexts {
  const scenario::ScriptReader& script;
  const FieldStarts& starts;

  std::string_view operator()(FieldOffset field) const {
    return script.FieldText(field, starts.After(field));
  }
};

class LabelIndex {
 public:
  LabelIndex() = default;
  // The label fields of `script` (fields whose text begins with "*"), in the order of the
  // script. Of the fields that share a text the first is kept; the others are `duplicates`,
  // in the order of the script.
  // The texts are read with `texts`, as with every call below.
  LabelIndex(FieldTexts texts, const std::vector<FieldOffset>& label_fields,
             std::vector<FieldOffset>& duplicates);

  // The first field whose text is "*" and then `name`, or kNoField.
  FieldOffset FindNamed(std::string_view name, FieldTexts texts) const;
  // Starts bringing the slot of `name` into the cache, for a FindNamed soon after.
  void Prefetch(std::string_view name) const;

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
    // Apart from the bits that chose the slot: the slots looked at on the way are told apart
    // by it, without reading their field from the script.
    std::uint32_t tag = 0;
  };

  // Where the label named `name` (its text without the "*"; `hash` its hash) is, or the free
  // slot for it.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash, FieldTexts texts) const;
  std::size_t HomeOf(std::uint64_t hash) const { return std::size_t(hash >> shift_); }

  std::vector<Slot> slots_;
  unsigned shift_ = 64;  // the slot is the hash's top bits
};

}  // namespace kiv::author
