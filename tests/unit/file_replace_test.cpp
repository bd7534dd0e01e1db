#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "scenario_harness.h"

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;
using platform::FileReplaceError;
using platform::FileReplacement;
using platform::ReplaceFileContents;

// Writes beyond this many bytes fail while it lives, as on a full disk. The replacement itself
// must keep the process alive: the signal a file-size limit raises is left to it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_limit_);
    rlimit limit = old_limit_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_limit_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_limit_{};
};

TEST(FileReplace, AWriteThatFailsHalfWayLeavesTheOldFileAndNoNewOne) {
  TempFolder folder;
  folder.Write("kivdata.dat", "old save");
  const fs::path file = folder.path() / "kivdata.dat";
  try {
    FileSizeLimit limit(1000);
    ReplaceFileContents(file, std::string(4096, 'n'));
    ADD_FAILURE() << "the write went through";
  } catch (const FileReplaceError& error) {
    EXPECT_NE(std::string(error.what()).find("too large"), std::string::npos) << error.what();
  }
  EXPECT_EQ(folder.Read("kivdata.dat"), "old save");
  EXPECT_FALSE(fs::exists(folder.path() / "kivdata.dat.tmp"));
}

// A leftover of an earlier attempt, or a link planted under the new file's name (an unpacked
// archive can carry one), is removed; what it leads to is never written.
TEST(FileReplace, ALinkUnderTheNewFilesNameIsNeverWrittenThrough) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    TempFolder folder;
    folder.Write("kiv_sce.kvz", "old");
    folder.Write("elsewhere", "not ours");
    if (hard) {
      fs::create_hard_link(folder.path() / "elsewhere", folder.path() / "kiv_sce.kvz.tmp");
    } else {
      fs::create_symlink(folder.path() / "elsewhere", folder.path() / "kiv_sce.kvz.tmp");
    }
    ReplaceFileContents(folder.path() / "kiv_sce.kvz", "new");
    EXPECT_EQ(folder.Read("kiv_sce.kvz"), "new");
    EXPECT_FALSE(fs::is_symlink(folder.path() / "kiv_sce.kvz"));
    EXPECT_EQ(folder.Read("elsewhere"), "not ours");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "kiv_sce.kvz.tmp")));
  }
}

TEST(FileReplace, TheTargetIsReplacedWhereItsLinksLeadKeepingItsPermissions) {
  TempFolder folder;
  fs::create_directory(folder.path() / "real");
  folder.Write("real/file", "old");
  fs::permissions(folder.path() / "real/file",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/file", folder.path() / "step");
  fs::create_symlink(folder.path() / "step", folder.path() / "file");  // two links on the way
  ReplaceFileContents(folder.path() / "file", "new");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "file"));
  EXPECT_TRUE(fs::is_symlink(folder.path() / "step"));
  EXPECT_EQ(folder.Read("real/file"), "new");
  EXPECT_EQ(fs::status(folder.path() / "real/file").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(folder.path() / "real/file.tmp"));
  EXPECT_FALSE(fs::exists(folder.path() / "file.tmp"));
}

TEST(FileReplace, RefusesWhatMayNotBeReplaced) {
  struct Case {
    std::string name;
    void (*set_up)(const fs::path& file);
    std::string told;
  };
  const Case cases[] = {
      {"read-only",
       [](const fs::path& file) {
         std::ofstream(file) << "old";
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
       },
       "read-only"},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "a folder"},
      {"a loop of links", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
       "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path file = folder.path() / "kivdata.dat";
    c.set_up(file);
    try {
      ReplaceFileContents(file, "new");
      ADD_FAILURE() << "replaced";
    } catch (const FileReplaceError& error) {
      EXPECT_NE(std::string(error.what()).find(c.told), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(folder.path() / "kivdata.dat.tmp"));
    std::error_code no_file;
    if (fs::is_regular_file(file, no_file)) {
      EXPECT_EQ(folder.Read("kivdata.dat"), "old");
    }
  }
}

// Another program replacing a file in the same folder holds the folder's lock; a second
// replacement waits its turn instead of removing the other's new file.
TEST(FileReplace, TwoReplacementsTakeTurns) {
  TempFolder folder;
  folder.Write("kiv_sce.kvz", "old");
  const int other = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  folder.Write("kiv_sce.kvz.tmp", "the other program's half-written file");

  std::thread second([&] { ReplaceFileContents(folder.path() / "kiv_sce.kvz", "second"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(folder.Read("kiv_sce.kvz.tmp"), "the other program's half-written file");
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "old");
  // The other program finishes its replacement and lets go.
  fs::rename(folder.path() / "kiv_sce.kvz.tmp", folder.path() / "kiv_sce.kvz");
  ::close(other);
  second.join();
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "second");
  EXPECT_FALSE(fs::exists(folder.path() / "kiv_sce.kvz.tmp"));
}

TEST(FileReplace, NothingIsReplacedUntilCommitted) {
  TempFolder folder;
  folder.Write("kiv_sce.kvz", "old");
  {
    FileReplacement replacement(folder.path() / "kiv_sce.kvz");
    replacement.Write("new, but never finished");
    EXPECT_EQ(folder.Read("kiv_sce.kvz"), "old");
    EXPECT_TRUE(fs::exists(replacement.TemporaryPath()));
  }
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "old");
  EXPECT_FALSE(fs::exists(folder.path() / "kiv_sce.kvz.tmp"));
}

}  // namespace
}  // namespace kiv::testing
