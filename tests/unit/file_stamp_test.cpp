// The stamp that tells the author's saves apart: a save of the same length a moment after the
// last one is still a new stamp, on every system; what is not a regular file has none.

#include "platform/file_stamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "temp_folder.h"

namespace kiv::testing {
namespace {

TEST(FileStamp, TwoSavesOfTheSameLengthAMomentApartDiffer) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", "/fill\r\n1\r\n");
  const std::optional<platform::FileStamp> first = platform::StampOf(folder.path() / "kiv_sce.txt");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 10u);
  // Well within one second, as an author's two quick saves or a test's edit after a start.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  folder.Write("kiv_sce.txt", "/fill\r\n2\r\n");
  const std::optional<platform::FileStamp> second =
      platform::StampOf(folder.path() / "kiv_sce.txt");
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->size, first->size);
  EXPECT_NE(*second, *first) << "a same-length save 50 ms later took for the one before";
  EXPECT_EQ(platform::StampOf(folder.path() / "kiv_sce.txt"), second) << "a stamp changes alone";
}

TEST(FileStamp, NothingForAMissingFileOrAFolder) {
  TempFolder folder;
  EXPECT_FALSE(platform::StampOf(folder.path() / "kiv_sce.txt").has_value());
  std::filesystem::create_directory(folder.path() / "kiv_sce.txt");
  EXPECT_FALSE(platform::StampOf(folder.path() / "kiv_sce.txt").has_value());
}

}  // namespace
}  // namespace kiv::testing
