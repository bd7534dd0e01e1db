/*
 * Finds which screens were added, removed or changed between two replays. Screens are grouped by
 * the place in their file names, and within a place the two rows are lined up by equal pictures,
 * so one inserted screen does not make all later ones look changed. What lies between lined-up
 * pairs is matched by name. The results are indexes into the caller's two lists, sorted at the end
 * because the work goes place by place.
 */
#include "author/replay_compare.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>

#include "author/replay_names.h"

namespace kiv::author {

namespace {

// Past this many cells (screens of one place before, times now), the lining up would take too
// much memory; screens are then matched by their names alone.
constexpr std::size_t kMostCells = std::size_t(1) << 22;

// `wait` and `copy` come from the file name and give the order within a place; `index` leads back
// to the name and pixels.
struct Placed {
  std::size_t wait = 0;
  std::size_t copy = 0;
  std::size_t index = 0;  // into its replay's screens
};

using Places = std::map<std::string, std::vector<Placed>>;

Places ByPlace(const std::vector<ComparedScreen>& screens) {
  Places places;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    // A screen whose name cannot be read joins no place and so appears in none of the results.
    if (const std::optional<ScreenName> name = ReadScreenFileName(screens[i].name)) {
      places[name->place].push_back({name->wait, name->copy, i});
    }
  }
  for (auto& [place, placed] : places) {
    // Compared as numbers, so wait 10 comes after wait 2, which sorting the names as text would
    // reverse. The index settles ties, so the order is fully determined.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
      return std::tie(a.wait, a.copy, a.index) < std::tie(b.wait, b.copy, b.index);
    });
  }
  return places;
}

// A screen without pixels equals nothing, not even another without them, so two such screens of
// one name count as changed.
bool SamePixels(const ComparedScreen& a, const ComparedScreen& b) {
  return a.pixels && b.pixels && *a.pixels == *b.pixels;
}

// The pairs of the longest common run of equal pictures, in order.
std::vector<std::pair<std::size_t, std::size_t>> LinedUp(const std::vector<Placed>& old_ones,
                                                         const std::vector<Placed>& new_ones,
                                                         const std::vector<ComparedScreen>& before,
                                                         const std::vector<ComparedScreen>& now) {
  const std::size_t n = old_ones.size(), m = new_ones.size();
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  // The table has one row and one column more than there are screens: 2047 against 2047 makes
  // exactly 2^22 cells and is still lined up, one more screen on either side is not. No pairs then
  // come back, and the whole place is matched by name.
  if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMostCells) return pairs;
  // longest[i][j]: the longest run in old_ones[i..] and new_ones[j..].
  std::vector<std::uint32_t> longest((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
    return longest[i * (m + 1) + j];
  };
  // Runs from the ends backwards because each cell needs its neighbours at i + 1 and j + 1. The
  // extra row and column stay zero and stand for an empty rest.
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      at(i, j) = SamePixels(before[old_ones[i].index], now[new_ones[j].index])
                     ? at(i + 1, j + 1) + 1
                     : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  // Walks forward along a longest run. Old A B C against new A X B C: A pairs as (0,0); at B
  // against X, skipping B leaves a run of 1 and skipping X one of 2, so X is skipped; then come
  // (1,2) and (2,3).
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (SamePixels(before[old_ones[i].index], now[new_ones[j].index]) &&
        at(i, j) == at(i + 1, j + 1) + 1) {
      pairs.push_back({i, j});
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      // On a tie the old screen is skipped first.
      ++i;
    } else {
      ++j;
    }
  }
  return pairs;
}

// The screens between two lined-up pairs: by name changed, or else removed and added.
void Between(const std::vector<Placed>& old_ones, std::size_t old_from, std::size_t old_to,
             const std::vector<Placed>& new_ones, std::size_t new_from, std::size_t new_to,
             const std::vector<ComparedScreen>& before, const std::vector<ComparedScreen>& now,
             ScreenChanges& changes) {
  // Names are unique within a replay, so each name of the previous one is matched once.
  std::map<std::string_view, std::size_t> old_by_name;
  for (std::size_t i = old_from; i < old_to; ++i) {
    // The keys are views of the names in `before`, which stays alive and unchanged throughout the
    // call.
    old_by_name.emplace(before[old_ones[i].index].name, old_ones[i].index);
  }
  for (std::size_t j = new_from; j < new_to; ++j) {
    const std::size_t new_index = new_ones[j].index;
    const auto old = old_by_name.find(now[new_index].name);
    if (old == old_by_name.end()) {
      changes.added.push_back(new_index);
      continue;
    }
    if (!SamePixels(before[old->second], now[new_index])) {
      changes.changed.push_back({old->second, new_index});
    }
    // Taken out once matched, so that what is left after the loop has no partner and counts as
    // removed.
    old_by_name.erase(old);
  }
  for (const auto& [name, index] : old_by_name) changes.removed.push_back(index);
}

}  // namespace

ScreenChanges CompareScreens(const std::vector<ComparedScreen>& before,
                             const std::vector<ComparedScreen>& now) {
  const Places old_places = ByPlace(before), new_places = ByPlace(now);
  static const std::vector<Placed> kNone;
  std::vector<std::string> places;
  for (const auto& [place, placed] : old_places) places.push_back(place);
  for (const auto& [place, placed] : new_places) {
    // Places of both replays are already in the list; adding them again would report their changes
    // twice.
    if (!old_places.contains(place)) places.push_back(place);
  }
  ScreenChanges changes;
  for (const std::string& place : places) {
    const auto old_found = old_places.find(place);
    const auto new_found = new_places.find(place);
    // A place found in one replay only is set against the empty list: nothing lines up, and its
    // screens all come out as added or removed.
    const std::vector<Placed>& old_ones = old_found == old_places.end() ? kNone : old_found->second;
    const std::vector<Placed>& new_ones = new_found == new_places.end() ? kNone : new_found->second;
    std::size_t i = 0, j = 0;
    for (const auto& [old_at, new_at] : LinedUp(old_ones, new_ones, before, now)) {
      // Handles the gap before this pair. The pair itself is skipped as unchanged, even when its
      // two names differ because an earlier screen came or went.
      Between(old_ones, i, old_at, new_ones, j, new_at, before, now, changes);
      i = old_at + 1;
      j = new_at + 1;
    }
    // The rest after the last pair, or the whole place when there was none.
    Between(old_ones, i, old_ones.size(), new_ones, j, new_ones.size(), before, now, changes);
  }
  std::sort(changes.added.begin(), changes.added.end());
  std::sort(changes.removed.begin(), changes.removed.end());
  std::sort(changes.changed.begin(), changes.changed.end(),
            [](const auto& a, const auto& b) { return a.now < b.now; });
  return changes;
}

}  // namespace kiv::author
