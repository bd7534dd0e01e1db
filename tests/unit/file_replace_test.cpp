#include "platform/file_replace.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/utf8_path.h"
#include "temp_folder.h"
#if !defined(_WIN32)
#include "special_files.h"
#endif

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;
using platform::FileReplaceError;
using platform::FileReplacement;
using platform::ReplaceFileContents;

#if !defined(_WIN32)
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
#endif  // !defined(_WIN32)

// A leftover of an earlier attempt, or a link planted under the new file's name (an unpacked
// archive can carry one), is removed; what it leads to is never written.
TEST(FileReplace, ALinkUnderTheNewFilesNameIsNeverWrittenThrough) {
#if defined(_WIN32)
  // wine makes no symbolic links (its CreateSymbolicLinkW creates nothing).
  constexpr bool kHardLinks[] = {true};
#else
  constexpr bool kHardLinks[] = {false, true};
#endif
  for (const bool hard : kHardLinks) {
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

#if !defined(_WIN32)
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
#endif  // !defined(_WIN32)

#if !defined(_WIN32)
// A link planted in a shared folder under the name of a save: one to what is no regular file
// would have the node replaced (as root, a link to a device would replace the device), one
// that leads nowhere would have a file made wherever it points. Both are refused and nothing
// is made anywhere; a plain name with nothing under it is still a new file.
TEST(FileReplace, ALinkIsReplacedOnlyWhereItLeadsToARegularFile) {
  TempFolder folder;
  fs::create_directory(folder.path() / "elsewhere");
  NamedPipe pipe(folder.path() / "elsewhere/pipe");
  const fs::path gone = folder.path() / "elsewhere/gone";
  struct Case {
    std::string name;
    fs::path link_to;  // empty: the name itself is the pipe
    std::string told;
  };
  const std::vector<Case> cases = {
      {"a link to a named pipe", pipe.path(),
       "it is a link to " + pipe.path().string() + ", which is a named pipe, not a file"},
      {"a link that leads nowhere", gone,
       "it is a link to " + gone.string() + ", which does not exist"},
      {"a link to a link that leads nowhere", "step",
       "it is a link to " + (folder.path() / "elsewhere/gone").string() + ", which does not exist"},
      {"a link to a folder", folder.path() / "elsewhere",
       "it is a link to " + (folder.path() / "elsewhere").string() +
           ", which is a folder, not a file"},
      {"a named pipe under the name itself", {}, "it is a named pipe, not a file"},
  };
  fs::create_symlink(gone, folder.path() / "step");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.path() / "kivdata.dat";
    NamedPipe* own_pipe = nullptr;
    std::optional<NamedPipe> here;
    if (c.link_to.empty()) {
      here.emplace(file);
      own_pipe = &*here;
    } else {
      fs::create_symlink(c.link_to, file);
    }
    try {
      ReplaceFileContents(file, "new");
      ADD_FAILURE() << "replaced";
    } catch (const FileReplaceError& error) {
      EXPECT_EQ(std::string(error.what()), "Cannot replace " + file.string() + ": " + c.told);
    }
    if (own_pipe) {
      EXPECT_TRUE(own_pipe->StillAPipe());
    } else {
      EXPECT_TRUE(fs::is_symlink(file));
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "kivdata.dat.tmp")));
    here.reset();
    fs::remove(file);
  }
  EXPECT_TRUE(pipe.StillAPipe());
  EXPECT_FALSE(pipe.KeptAReaderWaiting());
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder.path() / "elsewhere"), {}),
            std::vector<fs::path>{pipe.path()});

  ReplaceFileContents(folder.path() / "kivdata.dat", "a first save");
  EXPECT_EQ(folder.Read("kivdata.dat"), "a first save");
}
#endif  // !defined(_WIN32)

TEST(FileReplace, RefusesWhatMayNotBeReplaced) {
  struct Case {
    std::string name;
    void (*set_up)(const fs::path& file);
    std::string told;
  };
  const std::vector<Case> cases = {
    // read-only by its permissions; on Windows, by its attribute
    {"read-only",
     [](const fs::path& file) {
       std::ofstream(file) << "old";
       fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
     },
     "read-only"},
    {"a folder", [](const fs::path& file) { fs::create_directory(file); }, "a folder"},
#if !defined(_WIN32)
    {"a loop of links", [](const fs::path& file) { fs::create_symlink(file.filename(), file); },
     "Too many levels of symbolic links"},
#endif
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

// What another program replacing `target` holds while it writes: the lock of the target's
// folder on POSIX systems, the lock file beside the target on Windows.
class AnotherProgramsLock {
 public:
  explicit AnotherProgramsLock(const fs::path& target) {
#if defined(_WIN32)
    fs::path name = target;
    name += ".lock";
    lock_ = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                        FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    EXPECT_NE(lock_, INVALID_HANDLE_VALUE);
#else
    lock_ = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_GE(lock_, 0);
    EXPECT_EQ(::flock(lock_, LOCK_EX), 0);
#endif
  }
  ~AnotherProgramsLock() {
    LetGo();
  }
  AnotherProgramsLock(const AnotherProgramsLock&) = delete;
  AnotherProgramsLock& operator=(const AnotherProgramsLock&) = delete;

  void LetGo() {
#if defined(_WIN32)
    if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_), lock_ = INVALID_HANDLE_VALUE;
#else
    if (lock_ >= 0) ::close(lock_), lock_ = -1;
#endif
  }

 private:
#if defined(_WIN32)
  HANDLE lock_ = INVALID_HANDLE_VALUE;
#else
  int lock_ = -1;
#endif
};

// Another program replacing the same file holds its lock; a second replacement waits its turn
// instead of removing the other's new file.
TEST(FileReplace, TwoReplacementsTakeTurns) {
  TempFolder folder;
  folder.Write("kiv_sce.kvz", "old");
  AnotherProgramsLock other(folder.path() / "kiv_sce.kvz");
  folder.Write("kiv_sce.kvz.tmp", "the other program's half-written file");

  std::thread second([&] { ReplaceFileContents(folder.path() / "kiv_sce.kvz", "second"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(folder.Read("kiv_sce.kvz.tmp"), "the other program's half-written file");
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "old");
  // The other program finishes its replacement and lets go.
  fs::rename(folder.path() / "kiv_sce.kvz.tmp", folder.path() / "kiv_sce.kvz");
  other.LetGo();
  second.join();
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "second");
  EXPECT_FALSE(fs::exists(folder.path() / "kiv_sce.kvz.tmp"));
}

// The same between two replacements of this program: the second starts while the first is
// half-written and goes on once the first has put its file in place.
TEST(FileReplace, ASecondReplacementWaitsForTheFirstToCommit) {
  TempFolder folder;
  folder.Write("kiv_sce.kvz", "old");
  std::optional<FileReplacement> first(std::in_place, folder.path() / "kiv_sce.kvz");
  first->Write("first");
  std::thread second([&] { ReplaceFileContents(folder.path() / "kiv_sce.kvz", "second"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "old");
  first->Commit();
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "first");
  first.reset();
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

// A read-only leftover of an earlier attempt is as much in the way as any other.
TEST(FileReplace, AReadOnlyLeftoverIsRemoved) {
  TempFolder folder;
  folder.Write("kiv_sce.kvz.tmp", "left over");
  fs::permissions(folder.path() / "kiv_sce.kvz.tmp", fs::perms::owner_read);
  ReplaceFileContents(folder.path() / "kiv_sce.kvz", "new");
  EXPECT_EQ(folder.Read("kiv_sce.kvz"), "new");
  EXPECT_FALSE(fs::exists(folder.path() / "kiv_sce.kvz.tmp"));
}

// A failure names the file in its own characters, a folder named in Japanese too.
TEST(FileReplace, AFailureNamesTheFileAsItIsNamed) {
  TempFolder folder;
  fs::create_directory(folder.path() / PathFromUtf8("音楽"));
  folder.Write("音楽/kivdata.dat", "old");
  const fs::path file = folder.path() / PathFromUtf8("音楽/kivdata.dat");
  fs::permissions(file, fs::perms::owner_read);
  try {
    ReplaceFileContents(file, "new");
    ADD_FAILURE() << "replaced";
  } catch (const FileReplaceError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot replace " + Utf8FromPath(file) + ": it is read-only");
  }
  EXPECT_EQ(folder.Read("音楽/kivdata.dat"), "old");
}

#if defined(_WIN32)
TEST(FileReplace, AHiddenFileStaysHidden) {
  TempFolder folder;
  folder.Write("kivdata.dat", "old");
  const fs::path file = folder.path() / "kivdata.dat";
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ReplaceFileContents(file, "new");
  EXPECT_EQ(folder.Read("kivdata.dat"), "new");
  EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}
#endif

}  // namespace
}  // namespace kiv::testing
