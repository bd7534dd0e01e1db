// The edit distance behind kiv_check's "did you mean": swaps of neighbours count as one edit,
// and a distance past the limit is cut short as limit + 1.

#include "author/label_suggestion.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace kiv::testing {
namespace {

std::vector<std::uint16_t> Characters(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

TEST(EditDistance, CountsInsertionsDeletionsChangesAndSwapsUpToItsLimit) {
  struct Case {
    std::string_view a, b;
    int limit, distance;
  };
  const Case cases[] = {
      {"forest", "forest", 2, 0},
      {"forest", "forset", 2, 1},  // a swap of neighbours
      {"forest", "forests", 2, 1},
      {"forest", "frest", 2, 1},
      {"forest", "foxest", 2, 1},
      {"forest", "ofrets", 2, 2},  // two swaps
      {"forest", "fo", 2, 3},      // four deletions: past the limit, cut at 3
      {"abc", "ca", 3, 3},         // no edit twice on one character: not 2
      {"", "ab", 2, 2},
      {"cave", "cellar", 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(author::EditDistance(Characters(c.a), Characters(c.b), c.limit), c.distance)
        << c.a << " / " << c.b;
    EXPECT_EQ(author::EditDistance(Characters(c.b), Characters(c.a), c.limit), c.distance)
        << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace kiv::testing
