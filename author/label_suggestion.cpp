#include "author/label_suggestion.h"

#include <algorithm>
#include <cstdlib>

#include "author/plain_form.h"
#include "common/shift_jis.h"

namespace kiv::author {

namespace {

// Past this many characters only labels equal once folded are suggested: a name that long is
// pasted, not typed, and the distance costs the square of the length.
constexpr std::size_t kMaxEditedLength = 64;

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

}  // namespace

int EditDistance(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b,
                 int limit) {
  const int n = int(a.size()), m = int(b.size());
  if (std::abs(n - m) > limit) return limit + 1;
  // Three rows of the table: two back (for a swap), the last, and the one being filled.
  std::vector<int> before(std::size_t(m) + 1), last(std::size_t(m) + 1), row(std::size_t(m) + 1);
  for (int j = 0; j <= m; ++j) last[std::size_t(j)] = j;
  for (int i = 1; i <= n; ++i) {
    row[0] = i;
    int best = row[0];
    for (int j = 1; j <= m; ++j) {
      const auto J = std::size_t(j);
      const int change = a[std::size_t(i - 1)] == b[J - 1] ? 0 : 1;
      int d = std::min({last[J] + 1, row[J - 1] + 1, last[J - 1] + change});
      if (i > 1 && j > 1 && a[std::size_t(i - 1)] == b[J - 2] &&
          a[std::size_t(i - 2)] == b[J - 1]) {
        d = std::min(d, before[J - 2] + 1);
      }
      row[J] = d;
      best = std::min(best, d);
    }
    if (best > limit) return limit + 1;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[std::size_t(m)], limit + 1);
}

void LabelSuggestions::Prepare() {
  prepared_ = true;
  candidates_.reserve(fields_.size());
  for (const FieldOffset field : fields_) candidates_.push_back({field, KeyOf(text_of_(field))});
  fields_ = {};
}

std::optional<FieldOffset> LabelSuggestions::ClosestTo(std::string_view label) {
  const std::string text(label);
  if (const auto known = answered_.find(text); known != answered_.end()) return known->second;
  if (answered_.size() >= std::size_t(kMaxMissing)) return std::nullopt;
  if (!prepared_) Prepare();
  const std::vector<std::uint16_t> key = KeyOf(label);
  const int most = key.size() > kMaxEditedLength ? 0 : std::min(2, int(key.size()) / 3);
  std::optional<FieldOffset> closest;
  int best = most + 1;
  bool tied = false;
  for (const Candidate& candidate : candidates_) {
    if (candidate.key.size() > kMaxEditedLength && candidate.key != key) continue;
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
