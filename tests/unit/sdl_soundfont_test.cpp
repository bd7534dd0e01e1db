/*
 * Checks which file FindSoundfont picks from a list of folders, by a table of cases that are each
 * laid out in a fresh temporary folder. The files hold just a twelve-byte header, since the search
 * needs no loadable soundfont.
 */
#include <gtest/gtest.h>

#include "platform/posix/soundfont.h"
#include "unit/sdl_test_support.h"

namespace kiv::platform {
namespace {

const std::vector<std::uint8_t> kSoundfontHeader = {'R', 'I', 'F', 'F', 4,   0,
                                                    0,   0,   's', 'f', 'b', 'k'};
// Differs from the header above only in its form type, WAVE in place of sfbk, so a check of the
// RIFF tag alone would let it through.
const std::vector<std::uint8_t> kNotASoundfont = {'R', 'I', 'F', 'F', 4,   0,
                                                  0,   0,   'W', 'A', 'V', 'E'};

struct Case {
  const char* name;
  // Files in the first and the second folder; a file is a soundfont unless it says "bad".
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::optional<std::string> found;  // "1/name" or "2/name"
};

// In these cases notes.txt carries a valid soundfont header and must still be passed over, so the
// name counts as well as the content.
TEST(FindSoundfont, PrefersTimGM6mbThenTheSystemDefaultThenAnyByName) {
  const Case cases[] = {
      {"TimGM6mb before FluidR3", {"FluidR3_GM.sf2", "TimGM6mb.sf2"}, {}, "1/TimGM6mb.sf2"},
      {"TimGM6mb in any folder first", {"default-GM.sf2"}, {"TimGM6mb.sf2"}, "2/TimGM6mb.sf2"},
      {"then the system default", {"FluidR3_GM.sf2"}, {"default-GM.sf2"}, "2/default-GM.sf2"},
      {"then any by name", {"zz.sf2", "aa.sf3", "notes.txt"}, {}, "1/aa.sf3"},
      {"only files that are soundfonts",
       {"TimGM6mb.sf2 bad", "aa.sf2 bad", "b.sf2"},
       {},
       "1/b.sf2"},
      {"none", {"notes.txt", "a.sf2 bad"}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    sdl_test::TempFolder root;
    // The third folder is never created: the search has to step over it without failing.
    const std::filesystem::path folders[] = {root.Path() / "1", root.Path() / "2",
                                             root.Path() / "missing"};
    std::filesystem::create_directories(folders[0]);
    std::filesystem::create_directories(folders[1]);
    for (int i = 0; i < 2; ++i) {
      for (const std::string& entry : i == 0 ? c.first : c.second) {
        const bool bad = entry.ends_with(" bad");
        // Cuts the four characters of the marker, so "aa.sf2 bad" is written as aa.sf2 with the
        // wrong header.
        const std::string name = bad ? entry.substr(0, entry.size() - 4) : entry;
        sdl_test::WriteBytes(folders[i] / name, bad ? kNotASoundfont : kSoundfontHeader);
      }
    }
    const std::optional<std::filesystem::path> found = FindSoundfont(folders);
    if (c.found) {
      EXPECT_EQ(found, root.Path() / *c.found) << c.name;
    } else {
      EXPECT_EQ(found, std::nullopt) << c.name;
    }
  }
}

}  // namespace
}  // namespace kiv::platform
