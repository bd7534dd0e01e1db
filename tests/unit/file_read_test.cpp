// Reading the files a user keeps: anything that is no regular file is refused at once, naming
// what it is; a regular file is read to its end, through its links.

#include "platform/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/utf8_path.h"
#include "platform/file_kind.h"
#include "temp_folder.h"
#if defined(_WIN32)
#include <windows.h>
#else
#include "special_files.h"
#endif

namespace kiv::testing {
namespace {

namespace fs = std::filesystem;
using platform::FileReader;
using platform::FileReadError;
using platform::ReadFileContents;

// The failure of reading `file`, or nothing when it was read.
std::optional<FileReadError> ReadFailure(const fs::path& file) {
  try {
    ReadFileContents(file);
  } catch (const FileReadError& error) {
    return error;
  }
  return std::nullopt;
}

TEST(FileRead, RefusesWhatIsNoRegularFileAtOnceNamingWhatItIs) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string told;
  };
  TempFolder folder;
#if !defined(_WIN32)
  // The pipe waits for a reader that opens it for good; one that only looks never opens it.
  NamedPipe pipe(folder.path() / "pipe");
#endif
  const std::vector<Case> cases = {
    {"a folder", [](const fs::path& file) { fs::create_directory(file); },
     "it is a folder, not a file"},
#if defined(_WIN32)
    // The null device is a name every folder holds; here the device's own full name.
    {"the null device", {}, "it is a device, not a file"},
#else
    {"a named pipe", {}, "it is a named pipe, not a file"},
    {"a link to a named pipe", [&](const fs::path& file) { fs::create_symlink(pipe.path(), file); },
     "it is a named pipe, not a file"},
    // A device that reads nothing, so that a reader that took it for a file would not fill
    // the memory as a zero device would.
    {"a link to a device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
     "it is a device, not a file"},
    {"a socket", [](const fs::path& file) { MakeSocket(file); }, "it is a socket, not a file"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = folder.path() / "kiv_sce.txt";
    fs::remove_all(file);
    if (c.make) {
      c.make(file);
    } else {
#if defined(_WIN32)
      file = L"\\\\.\\NUL";
#else
      file = pipe.path();
#endif
    }
    const std::optional<FileReadError> failure = ReadFailure(file);
    ASSERT_TRUE(failure.has_value()) << "read as a file";
    EXPECT_EQ(failure->cause(), FileReadError::Cause::NotAFile);
    EXPECT_EQ(failure->step(), FileReadError::Step::Open);
    EXPECT_EQ(failure->reason(), c.told);
    EXPECT_EQ(std::string(failure->what()), "Cannot open " + Utf8FromPath(file) + ": " + c.told);
  }
#if !defined(_WIN32)
  EXPECT_FALSE(pipe.KeptAReaderWaiting());
  EXPECT_TRUE(pipe.StillAPipe());
#endif
}

// The encoder and the load tell a missing file from every other failure: a link that leads
// nowhere is as missing as no entry at all.
TEST(FileRead, AMissingFileIsToldApart) {
  TempFolder folder;
  std::vector<fs::path> missing = {folder.path() / "nothing", folder.path() / "no/such/folder"};
#if !defined(_WIN32)  // wine makes no symbolic links
  fs::create_symlink(folder.path() / "gone", folder.path() / "dangling");
  missing.push_back(folder.path() / "dangling");
#endif
  for (const fs::path& file : missing) {
    SCOPED_TRACE(Utf8FromPath(file));
    const std::optional<FileReadError> failure = ReadFailure(file);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->missing());
    EXPECT_NE(std::string(failure->what()).find(Utf8FromPath(file)), std::string::npos);
  }
}

TEST(FileRead, ReadsAFileToItsEndThroughItsLinksUpToTheLargestAsked) {
  TempFolder folder;
  const std::string bytes = "*init\r\n" + std::string(3 << 20, 'x') + "\r\n/exit";
  folder.Write("script", bytes);
  fs::path file = folder.path() / "script";
#if !defined(_WIN32)
  fs::create_symlink("script", folder.path() / "link");
  file = folder.path() / "link";
#endif
  EXPECT_EQ(ReadFileContents(file), bytes);
  EXPECT_EQ(ReadFileContents(file, bytes.size()), bytes);
  try {
    ReadFileContents(file, bytes.size() - 1);
    ADD_FAILURE() << "read past the largest asked";
  } catch (const FileReadError& error) {
    EXPECT_EQ(error.reason(), "it has more than " + std::to_string(bytes.size() - 1) + " bytes");
  }

  FileReader reader(file);
  EXPECT_EQ(reader.Size(), bytes.size());
  std::string first(7, '\0');
  EXPECT_EQ(reader.Read(std::span(first)), 7u);
  EXPECT_EQ(first, "*init\r\n");
  std::string rest(bytes.size(), '\0');
  EXPECT_EQ(reader.Read(std::span(rest)), bytes.size() - 7);  // fewer: the end came first
  EXPECT_EQ(reader.Read(std::span(rest)), 0u);
  reader.Close();
}

#if !defined(_WIN32)
// A file that holds more than its size said when it was opened (one that grew, or one of the
// system's own whose size is 0) is read on to its end, and the largest asked still holds.
TEST(FileRead, ReadsOnPastTheSizeTheFileHadWhenOpened) {
  const fs::path file = "/proc/self/status";
  ASSERT_EQ(fs::file_size(file), 0u);
  const std::string status = ReadFileContents(file);
  EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
  EXPECT_NE(status.find("\nPid:"), std::string::npos) << status;
  try {
    ReadFileContents(file, 10);
    ADD_FAILURE() << "read past the largest asked";
  } catch (const FileReadError& error) {
    EXPECT_EQ(error.reason(), "it has more than 10 bytes");
  }
}
#endif

// The rules themselves, the same on every system: what is read, what is replaced, and how
// each refusal is told.
TEST(FileKinds, OnlyARegularFileIsReadOrReplacedAndALinkOnlyWhenItLeadsToOne) {
  using platform::FileKind;
  struct Case {
    FileKind kind;
    std::optional<std::string> read;
    std::optional<std::string> replace;       // the name itself
    std::optional<std::string> replace_link;  // a link to it, at "/x/t"
    std::optional<std::string>
        replace_link_unnamed;  // a link whose target the system does not name
  };
  const std::vector<Case> cases = {
      {FileKind::Regular, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {FileKind::Missing, std::nullopt, std::nullopt, "it is a link to /x/t, which does not exist",
       "it is a link that leads to no file"},
      {FileKind::Folder, "it is a folder, not a file", "it is a folder, not a file",
       "it is a link to /x/t, which is a folder, not a file",
       "it is a link to a folder, not to a file"},
      {FileKind::NamedPipe, "it is a named pipe, not a file", "it is a named pipe, not a file",
       "it is a link to /x/t, which is a named pipe, not a file",
       "it is a link to a named pipe, not to a file"},
      {FileKind::Device, "it is a device, not a file", "it is a device, not a file",
       "it is a link to /x/t, which is a device, not a file",
       "it is a link to a device, not to a file"},
      {FileKind::Socket, "it is a socket, not a file", "it is a socket, not a file",
       "it is a link to /x/t, which is a socket, not a file",
       "it is a link to a socket, not to a file"},
      {FileKind::Other, "it is something other than a file", "it is something other than a file",
       "it is a link to /x/t, which is not a file", "it is a link to something other than a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::DescribeKind(c.kind)));
    EXPECT_EQ(platform::ReadRefusal(c.kind), c.read);
    EXPECT_EQ(platform::ReplaceRefusal(false, c.kind, "/x/t"), c.replace);
    EXPECT_EQ(platform::ReplaceRefusal(true, c.kind, "/x/t"), c.replace_link);
    EXPECT_EQ(platform::ReplaceRefusal(true, c.kind, ""), c.replace_link_unnamed);
  }
}

#if defined(_WIN32)
// What the replacement decides at a reparse point (a symbolic link, a junction), from what the
// system says of the file at its end: wine makes no links, so the decision is held here.
TEST(FileKinds, AWindowsLinkIsFollowedOnlyToADiskFileThatIsNoFolder) {
  using platform::FileKind;
  struct Case {
    DWORD attributes;
    DWORD type;
    FileKind kind;
  };
  const std::vector<Case> cases = {
      {FILE_ATTRIBUTE_ARCHIVE, FILE_TYPE_DISK, FileKind::Regular},
      {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_HIDDEN, FILE_TYPE_DISK, FileKind::Regular},
      {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, FILE_TYPE_DISK, FileKind::Folder},
      {0, FILE_TYPE_CHAR, FileKind::Device},  // NUL, CON, a serial port: no file information
      {0, FILE_TYPE_PIPE, FileKind::NamedPipe},
      {0, FILE_TYPE_UNKNOWN, FileKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.attributes) + " " + std::to_string(c.type));
    const FileKind kind = platform::KindOfWindowsFile(c.attributes, c.type);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(platform::ReplaceRefusal(true, kind, "C:\\x").has_value(),
              c.kind != FileKind::Regular);
  }
}
#endif

}  // namespace
}  // namespace kiv::testing
