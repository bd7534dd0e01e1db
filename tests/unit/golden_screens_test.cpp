// The golden screens: each folder of tests/screens/ is a scenario and the picture its window
// must show, kept as a file, so that what a player sees is held by something other than the
// drawing code itself. See tests/screens/README.md for what a case holds and how to re-make the
// pictures after a deliberate change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "grey_picture.h"
#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kScreensFolder = KIV_SCREENS_DIR;
// Where a run's picture is written when it differs from the expected one, or when re-making.
const fs::path kActualFolder = KIV_SCREENS_ACTUAL_DIR;

// The files of a case folder that are not part of the scenario.
constexpr std::string_view kExpectedName = "screen.pgm";
constexpr std::string_view kTakeName = "take.txt";
constexpr std::string_view kPictureDescriptionExtension = ".pixels";

// No key is ever pressed, so a scenario that reaches a wait for a key waits there until the
// window is closed at this moment of virtual time; the last picture shown is the one taken.
constexpr std::uint64_t kCloseAt = 10'000;
// A scenario still running after this much virtual time has gone wrong.
constexpr std::uint64_t kDeadline = 60'000;

struct ScreenCase {
  std::string name;
  fs::path folder;
};

void PrintTo(const ScreenCase& screen_case, std::ostream* out) {
  *out << screen_case.name;
}

std::vector<ScreenCase> DiscoverCases() {
  std::vector<ScreenCase> cases;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(kScreensFolder, error)) {
    if (entry.is_directory()) cases.push_back({entry.path().filename().string(), entry.path()});
  }
  std::sort(cases.begin(), cases.end(),
            [](const ScreenCase& a, const ScreenCase& b) { return a.name < b.name; });
  return cases;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), std::streamsize(bytes.size()));
  if (!stream) throw std::runtime_error("cannot write " + file.string());
}

bool Remaking() {
  const char* value = std::getenv("KIV_REMAKE_SCREENS");
  return value && *value && std::string_view(value) != "0";
}

// When the picture is taken: at the first wait for a key (a page wait, a menu, the error
// screen), or once the scenario has ended by itself.
enum class Take { FirstWait, End };

Take ReadTake(const fs::path& folder) {
  std::string text = ReadFile(folder / kTakeName);
  std::erase_if(text, [](unsigned char c) { return std::isspace(c); });
  if (text == "first-wait") return Take::FirstWait;
  if (text == "end") return Take::End;
  throw std::runtime_error((folder / kTakeName).string() + " says \"" + text +
                           "\", not first-wait or end");
}

// A picture description: rows of the digits 0 to 3, the colours of "/fill", one digit a pixel;
// empty lines and lines starting with '#' are skipped.
std::vector<std::uint32_t> ReadPictureDescription(const fs::path& file, int& width, int& height) {
  constexpr std::uint32_t kGreys[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
  std::istringstream lines(ReadFile(file));
  std::vector<std::uint32_t> pixels;
  width = height = 0;
  int line_number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (height > 0 && int(line.size()) != width) {
      throw std::runtime_error(file.string() + ":" + std::to_string(line_number) + " has " +
                               std::to_string(line.size()) + " pixels, the rows above " +
                               std::to_string(width));
    }
    width = int(line.size());
    for (char digit : line) {
      if (digit < '0' || digit > '3') {
        throw std::runtime_error(file.string() + ":" + std::to_string(line_number) +
                                 " holds a pixel that is not a digit 0 to 3");
      }
      pixels.push_back(kGreys[digit - '0']);
    }
    ++height;
  }
  if (pixels.empty()) throw std::runtime_error(file.string() + " describes no pixels");
  return pixels;
}

// Fills the run's folder from the case's: every file as it is, but a picture description as
// the BMP it describes, written by the project's own BMP writer.
void PrepareScenarioFolder(const fs::path& case_folder, const fs::path& run_folder) {
  for (const auto& entry : fs::directory_iterator(case_folder)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    if (name == kExpectedName || name == kTakeName) continue;
    if (path.extension() == kPictureDescriptionExtension) {
      int width = 0, height = 0;
      const auto pixels = ReadPictureDescription(path, width, height);
      tools::WriteBmp(run_folder / (path.stem().string() + ".bmp"), width, height, pixels);
    } else {
      fs::copy(path, run_folder / path.filename(), fs::copy_options::recursive);
    }
  }
}

// Writes the run's picture (as PGM, to become the expected one, and as PNG to look at) and
// returns the folder it went to.
fs::path WriteActual(const ScreenCase& screen_case, const GreyPicture& actual) {
  const fs::path folder = kActualFolder / screen_case.name;
  WriteFile(folder / "actual.pgm", EncodePgm(actual));
  WriteFile(folder / "actual.png", EncodePng(PixelsOfGreys(actual)));
  return folder;
}

class GoldenScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GoldenScreens, WindowShowsTheExpectedPicture) {
  const ScreenCase& screen_case = GetParam();
  const fs::path expected_file = screen_case.folder / kExpectedName;

  ScenarioRun run;
  PrepareScenarioFolder(screen_case.folder, run.folder.path());
  const Take take = ReadTake(screen_case.folder);
  if (take == Take::FirstWait) run.platform.RequestCloseAt(kCloseAt);
  run.platform.SetDeadline(kDeadline);
  run.Run();

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_FALSE(run.platform.TimedOut()) << "the scenario was still running at the deadline";
  for (const auto& box : run.platform.MessageBoxes()) {
    ADD_FAILURE() << "the run showed a message box: " << box.title << ": " << box.text;
  }
  if (take == Take::FirstWait) {
    EXPECT_TRUE(run.platform.CloseDelivered())
        << "the scenario ended before it waited for a key; its take.txt says first-wait";
  } else {
    EXPECT_FALSE(run.platform.CloseDelivered())
        << "the scenario did not end by itself; its take.txt says end";
  }
  if (HasFailure()) return;  // a run that went wrong is no picture to compare or keep

  GreyPicture actual;
  try {
    actual = GreysOfWindow(run.platform.Shown());
  } catch (const BadPicture& failure) {
    FAIL() << failure.what() << "; the golden screens hold greys only";
  }
  if (const auto stray = FirstStrayGrey(actual)) {
    FAIL() << "window pixel " << stray->x << "," << stray->y << " is grey " << stray->grey
           << ", none of the palette's 255, 170, 85 and 0";
  }

  if (Remaking()) {
    WriteFile(expected_file, EncodePgm(actual));
    const fs::path folder = WriteActual(screen_case, actual);
    GTEST_SKIP() << "re-made " << expected_file.string() << "; look at "
                 << (folder / "actual.png").string() << " before committing it";
  }
  if (!fs::exists(expected_file)) {
    const fs::path folder = WriteActual(screen_case, actual);
    FAIL() << "no expected picture " << expected_file.string() << "; the run's is "
           << (folder / "actual.pgm").string()
           << " (KIV_REMAKE_SCREENS=1 makes it, see tests/screens/README.md)";
  }

  GreyPicture expected;
  try {
    expected = DecodePgm(ReadFile(expected_file));
  } catch (const BadPicture& failure) {
    FAIL() << expected_file.string() << ": " << failure.what();
  }
  ASSERT_EQ(expected.width, actual.width) << expected_file.string();
  ASSERT_EQ(expected.height, actual.height) << expected_file.string();
  if (const auto stray = FirstStrayGrey(expected)) {
    FAIL() << expected_file.string() << ": pixel " << stray->x << "," << stray->y << " is grey "
           << stray->grey << ", none of the palette's 255, 170, 85 and 0";
  }

  std::size_t differing = 0;
  std::optional<std::pair<int, int>> first;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      ++differing;
      if (!first) first = {x, y};
    }
  }
  if (first) {
    const auto [x, y] = *first;
    const fs::path folder = WriteActual(screen_case, actual);
    WriteFile(folder / "expected.png", EncodePng(PixelsOfGreys(expected)));
    FAIL() << "case " << screen_case.name << ": " << differing
           << " window pixels differ; the first at window x " << x << ", y " << y << " (logical "
           << x / 2 << ", " << y / 2 << "): expected grey " << int(expected.At(x, y)) << ", actual "
           << int(actual.At(x, y)) << ". The run's picture is " << (folder / "actual.pgm").string()
           << " (and " << (folder / "actual.png").string() << ", beside expected.png)";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenScreens, ::testing::ValuesIn(DiscoverCases()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(GoldenScreenCases, AreFoundInTheirFolder) {
  ASSERT_TRUE(fs::is_directory(kScreensFolder)) << kScreensFolder.string();
  const auto cases = DiscoverCases();
  EXPECT_FALSE(cases.empty()) << "no case folders in " << kScreensFolder.string();
  for (const ScreenCase& screen_case : cases) {
    EXPECT_TRUE(fs::is_regular_file(screen_case.folder / "kiv_sce.txt")) << screen_case.name;
    EXPECT_TRUE(fs::is_regular_file(screen_case.folder / kTakeName)) << screen_case.name;
  }
}

}  // namespace
}  // namespace kiv::testing
