#include "author/label_suggestion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "author/plain_form.h"
#include "common/shift_jis.h"

namespace kiv::author {

namespace {

// The folded text as characters, its leading "*" left out.
std::vector<std::uint16_t> KeyOf(std::string_view text) {
  const std::string folded = FoldedKey(text);
  std::vector<std::uint16_t> key;
  std::size_t offset = folded.starts_with('*') ? 1 : 0;
  while (offset < folded.size()) {
    const std::size_t length = sjis::CharLengthAt(folded, offset);
    std::uint16_t code = static_cast<unsigned char>(folded[offset]);
    if (length == 2)
      code = std::uint16_t(code << 8 | static_cast<unsigned char>(folded[offset + 1]));
    key.push_back(code);
    offset += length;
  }
  return key;
}

// Which characters a key holds: an ASCII character by its own bit, any other in one of the
// 32 bits of the control characters, which no label holds. Each character of one key that the
// other lacks takes an edit of its own, so two keys whose masks differ in more bits than the
// distance allowed are not compared at all.
CharacterMask MaskOf(const std::vector<std::uint16_t>& key) {
  CharacterMask mask{};
  for (const std::uint16_t c : key) {
    const unsigned bit = c < 128 ? c : (std::uint32_t(c) * 2654435761u) >> 27;
    mask[bit / 64] |= std::uint64_t(1) << (bit % 64);
  }
  return mask;
}

int Lacking(const CharacterMask& a, const CharacterMask& b) {
  return std::popcount(a[0] & ~b[0]) + std::popcount(a[1] & ~b[1]);
}

}  // namespace

int EditDistance(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                 int limit) {
  const int n = int(a.size()), m = int(b.size());
  if (std::abs(n - m) > limit) return limit + 1;
  if (m > int(kMaxEditedLength)) return a == b ? 0 : limit + 1;
  // Three rows of the table: two back (for a swap), the last, and the one being filled; on the
  // stack, as this runs for many labels of the script, and turned round, not copied.
  std::array<std::array<int, kMaxEditedLength + 1>, 3> rows;
  int* before = rows[0].data();
  int* last = rows[1].data();
  int* row = rows[2].data();
  for (int j = 0; j <= m; ++j) last[j] = j;
  for (int i = 1; i <= n; ++i) {
    row[0] = i;
    int best = row[0];
    const std::uint16_t here = a[std::size_t(i - 1)];
    for (int j = 1; j <= m; ++j) {
      const std::uint16_t there = b[std::size_t(j - 1)];
      int d = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (here == there ? 0 : 1)});
      if (i > 1 && j > 1 && here == b[std::size_t(j - 2)] && a[std::size_t(i - 2)] == there) {
        d = std::min(d, before[j - 2] + 1);
      }
      row[j] = d;
      best = std::min(best, d);
    }
    if (best > limit) return limit + 1;
    int* const oldest = before;
    before = last;
    last = row;
    row = oldest;
  }
  return std::min(last[m], limit + 1);
}

void LabelSuggestions::Prepare() {
  prepared_ = true;
  candidates_.reserve(fields_.size());
  for (const FieldOffset field : fields_) {
    std::vector<std::uint16_t> key = KeyOf(text_of_(field));
    const CharacterMask mask = MaskOf(key);
    candidates_.push_back({field, std::move(key), mask});
  }
  fields_ = {};
}

std::optional<FieldOffset> LabelSuggestions::ClosestTo(std::string_view label) {
  const std::string text(label);
  if (const auto known = answered_.find(text); known != answered_.end()) return known->second;
  if (!prepared_) Prepare();
  if (comparisons_ + candidates_.size() > kMaxComparisons) return std::nullopt;
  comparisons_ += candidates_.size();
  const std::vector<std::uint16_t> key = KeyOf(label);
  const CharacterMask mask = MaskOf(key);
  const int most = key.size() > kMaxEditedLength ? 0 : std::min(2, int(key.size()) / 3);
  std::optional<FieldOffset> closest;
  int best = most + 1;
  bool tied = false;
  for (const Candidate& candidate : candidates_) {
    const int allowed = std::min(best, most);
    if (Lacking(mask, candidate.mask) > allowed || Lacking(candidate.mask, mask) > allowed) {
      continue;
    }
    const int distance = candidate.key == key ? 0 : EditDistance(key, candidate.key, best);
    if (distance < best) {
      best = distance;
      closest = candidate.field;
      tied = false;
    } else if (distance == best && distance <= most) {
      tied = true;
    }
  }
  if (tied) closest.reset();
  answered_.emplace(text, closest);
  return closest;
}

}  // namespace kiv::author
