#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/utf8_path.h"
#include "encoder/byte_writer.h"
#include "encoder/key_stream.h"
#include "encoder/kvz_format.h"
#include "encoder/scenario_encoder.h"
#if !defined(_WIN32)
#include "special_files.h"
#endif

namespace kiv::encoder {
namespace {

namespace fs = std::filesystem;

// A scenario folder of its own for one test, removed afterwards.
class EncoderFolder {
 public:
  EncoderFolder() {
    static std::atomic<unsigned> count{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = fs::temp_directory_path() /
            ("kiv_encoder_test_" + std::to_string(stamp) + "_" + std::to_string(count++));
    fs::create_directories(path_);
  }
  ~EncoderFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  EncoderFolder(const EncoderFolder&) = delete;
  EncoderFolder& operator=(const EncoderFolder&) = delete;

  const fs::path& path() const { return path_; }
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), std::ssize(bytes));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Exists(std::string_view name) const { return fs::exists(path_ / name); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path path_;
};

class RecordingReporter final : public Reporter {
 public:
  void Show(const Message& message) override { messages.push_back(message); }
  std::vector<Message> messages;
};

// One run of the encoder over a folder, with what it said.
struct EncodeRun {
  EncoderFolder folder;
  RecordingReporter reporter;

  int Run() { return EncodeScenario(folder.path(), reporter); }
  int Run(const SinkOpener& open_sink) {
    return EncodeScenario(folder.path(), reporter, open_sink);
  }
  // The single message the run showed.
  const Message& Shown() const {
    EXPECT_EQ(reporter.messages.size(), 1u);
    return reporter.messages.front();
  }
};

// Decodes a kiv_sce.kvz the way the handheld's reader does, written here without the encoder's
// own helpers: K0 from byte 0, then for each byte move the key on and XOR.
std::string ReferenceDecode(std::string_view encoded) {
  EXPECT_FALSE(encoded.empty());
  if (encoded.empty()) return {};
  int key = static_cast<std::uint8_t>(encoded[0]) ^ HEADER_MASK;
  std::string text;
  for (char byte : encoded.substr(1)) {
    key = (key + KEY_STEP) % 256;
    text += static_cast<char>(static_cast<std::uint8_t>(byte) ^ key);
  }
  return text;
}

constexpr std::string_view kSucceededText =
    "kiv_sce.txtを暗号化して、\r\nkiv_sce.kvzに保存しました。";

void ExpectSucceeded(const EncodeRun& run, int status) {
  EXPECT_EQ(status, 0);
  const Message& message = run.Shown();
  EXPECT_EQ(message.title, "TXT2KVZ");
  EXPECT_EQ(message.text, kSucceededText);
  EXPECT_EQ(message.icon, MessageIcon::None);
  EXPECT_FALSE(message.is_failure);
  EXPECT_FALSE(run.folder.Exists("kiv_sce.kvz.tmp"));
}

// A failure's message: no icon, its own description, and the old file left as it was.
void ExpectFailedKeepingOldFile(const EncodeRun& run, int status, std::string_view old_kvz,
                                std::string_view description_part) {
  EXPECT_NE(status, 0);
  const Message& message = run.Shown();
  EXPECT_TRUE(message.is_failure);
  EXPECT_EQ(message.icon, MessageIcon::None);
  EXPECT_NE(message.text.find(description_part), std::string::npos) << message.text;
  EXPECT_EQ(run.folder.Read("kiv_sce.kvz"), old_kvz);
  EXPECT_FALSE(run.folder.Exists("kiv_sce.kvz.tmp"));
}

TEST(Encoder, EmptyScriptGivesTheHeaderAlone) {
  EncodeRun run;
  run.folder.Write("kiv_sce.txt", "");
  ExpectSucceeded(run, run.Run());
  const std::string encoded = run.folder.Read("kiv_sce.kvz");
  ASSERT_EQ(encoded.size(), 1u);
  EXPECT_EQ(static_cast<std::uint8_t>(encoded[0]), DrawInitialKey() ^ HEADER_MASK);
}

TEST(Encoder, OutputIsOneByteLongerThanTheScriptWhateverTheOldFileHeld) {
  struct Case {
    std::size_t script_size;
    std::optional<std::size_t> old_size;  // no old file when empty
  };
  for (const Case& c :
       {Case{10, 5000}, Case{10, std::nullopt}, Case{3000, 7}, Case{1, 0}, Case{600000, 1200000}}) {
    EncodeRun run;
    std::string script(c.script_size, '\0');
    for (std::size_t i = 0; i < script.size(); ++i) script[i] = static_cast<char>(i * 7 + 3);
    run.folder.Write("kiv_sce.txt", script);
    if (c.old_size) run.folder.Write("kiv_sce.kvz", std::string(*c.old_size, 'x'));
    ExpectSucceeded(run, run.Run());
    const std::string encoded = run.folder.Read("kiv_sce.kvz");
    EXPECT_EQ(encoded.size(), c.script_size + 1) << c.script_size;
    EXPECT_EQ(ReferenceDecode(encoded), script) << c.script_size;
  }
}

TEST(Encoder, EveryRunGivesTheSameFile) {
  const std::string script = "*init\r\n/msg\r\nhello\\n\r\n/exit\r\n";
  EncodeRun first, second;
  first.folder.Write("kiv_sce.txt", script);
  second.folder.Write("kiv_sce.txt", script);
  ASSERT_EQ(first.Run(), 0);
  const std::string once = first.folder.Read("kiv_sce.kvz");
  ASSERT_EQ(first.Run(), 0);  // again over its own output
  EXPECT_EQ(first.folder.Read("kiv_sce.kvz"), once);
  ASSERT_EQ(second.Run(), 0);
  EXPECT_EQ(second.folder.Read("kiv_sce.kvz"), once);
}

TEST(Encoder, DecodingGivesTheScriptBackByteForByte) {
  // CR LF and LF line ends, Shift-JIS double-byte characters (あ, 表 whose second byte is a
  // backslash, ソ), a text-mode end-of-file mark, and then every byte value once.
  std::string script =
      "*init\r\n/msg\r\n\x82\xA0\x95\x5C\x83\x5C\\n\r\nlast line\n\x1A"
      "after\r";
  for (int value = 0; value < 256; ++value) script += static_cast<char>(value);
  EncodeRun run;
  run.folder.Write("kiv_sce.txt", script);
  ExpectSucceeded(run, run.Run());
  EXPECT_EQ(ReferenceDecode(run.folder.Read("kiv_sce.kvz")), script);
  EXPECT_EQ(run.folder.Read("kiv_sce.txt"), script);  // the script itself is untouched
}

TEST(Encoder, KeyWrapsWithinAByte) {
  // Two full turns of the key: with an odd step every key value comes up, 255 among them.
  const std::string script(512, 'A');
  EncodeRun run;
  run.folder.Write("kiv_sce.txt", script);
  ASSERT_EQ(run.Run(), 0);
  const std::string encoded = run.folder.Read("kiv_sce.kvz");
  ASSERT_EQ(encoded.size(), script.size() + 1);

  // The key each byte was XORed with, recovered from the file, against the rule written out.
  int previous = static_cast<std::uint8_t>(encoded[0]) ^ HEADER_MASK;
  int wraps = 0, after_255 = 0;
  for (std::size_t i = 1; i < encoded.size(); ++i) {
    const int key = static_cast<std::uint8_t>(encoded[i]) ^ 'A';
    const int expected =
        previous >= 256 - KEY_STEP ? previous + KEY_STEP - 256 : previous + KEY_STEP;
    ASSERT_EQ(key, expected) << "byte " << i << " after key " << previous;
    if (previous >= 256 - KEY_STEP) ++wraps;
    if (previous == 255) {
      EXPECT_EQ(key, KEY_STEP - 1);
      ++after_255;
    }
    previous = key;
  }
  // 512 keys in a row are every key value twice over.
  EXPECT_EQ(after_255, 2);
  EXPECT_EQ(wraps, 2 * KEY_STEP);
}

// The stream handed runs of every awkward length, in place and from one buffer into another,
// against the rule written out key by key: wherever a run starts and stops in the 256 keys of
// a period, the next one carries on with the next key.
TEST(Encoder, KeyStreamCarriesOnAcrossRunsOfAnyLength) {
  std::vector<std::uint8_t> text(3000);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>(i * 31 + 7);
  for (const std::uint8_t initial_key : {0x00, 0x5E, 0xF9, 0xFF}) {
    std::vector<std::uint8_t> expected;
    int key = initial_key;
    for (const std::uint8_t byte : text) {
      key = (key + KEY_STEP) % 256;
      expected.push_back(static_cast<std::uint8_t>(byte ^ key));
    }
    for (const std::size_t run : {1, 2, 255, 256, 257, 511, 700, 3000}) {
      for (const bool in_place : {false, true}) {
        KeyStream keys(initial_key);
        std::vector<std::uint8_t> out = in_place ? text : std::vector<std::uint8_t>(text.size());
        for (std::size_t at = 0; at < text.size(); at += run) {
          const std::size_t count = std::min(run, text.size() - at);
          keys.Apply((in_place ? out.data() : text.data()) + at, out.data() + at, count);
        }
        EXPECT_EQ(out, expected) << "key " << int(initial_key) << ", runs of " << run
                                 << (in_place ? ", in place" : "");
      }
    }
  }
}

TEST(Encoder, MissingScriptShowsOnlyTheNotFoundMessage) {
  for (const bool old_file : {true, false}) {
    EncodeRun run;
    const std::string old_kvz = "previous encoded scenario";
    if (old_file) run.folder.Write("kiv_sce.kvz", old_kvz);
    const auto names_before = run.folder.Names();
    const auto status = run.Run();
    EXPECT_NE(status, 0);
    const Message& message = run.Shown();
    EXPECT_EQ(message.text, "kiv_sce.txtが見つかりません。");
    EXPECT_EQ(message.title, "TXT2KVZ");
    EXPECT_EQ(message.icon, MessageIcon::Warning);
    EXPECT_EQ(run.folder.Names(), names_before);
    if (old_file) {
      EXPECT_EQ(run.folder.Read("kiv_sce.kvz"), old_kvz);
    }
  }
}

// Passes blocks on to a real file until `fail_after` bytes have gone through, then fails the
// way a full disk does; or fails when the file is finished.
class FailingSink final : public ByteSink {
 public:
  FailingSink(const fs::path& path, std::optional<std::size_t> fail_after)
      : file_(path), fail_after_(fail_after) {}

  void Write(std::span<const std::uint8_t> block) override {
    if (fail_after_ && written_ + block.size() > *fail_after_) {
      file_.Write(block.first(*fail_after_ - written_));
      written_ = *fail_after_;
      throw EncodeError("Cannot write kiv_sce.kvz.tmp: No space left on device");
    }
    file_.Write(block);
    written_ += block.size();
  }
  void Finish() override {
    if (!fail_after_) throw EncodeError("Cannot close kiv_sce.kvz.tmp: Input/output error");
    file_.Finish();
  }

 private:
  FileSink file_;
  std::optional<std::size_t> fail_after_;
  std::size_t written_ = 0;
};

TEST(Encoder, FailureWhileWritingLeavesTheOldFileAsItWas) {
  const std::string script(ByteWriter::kBlockSize * 3 + 100, 'q');
  const std::string old_kvz = "the last good encoded scenario";
  struct Case {
    std::optional<std::size_t> fail_after;  // none: the close fails
    std::string_view reason;
  };
  for (const Case& c :
       {Case{0, "No space"}, Case{1, "No space"}, Case{ByteWriter::kBlockSize + 17, "No space"},
        Case{std::nullopt, "Input/output error"}}) {
    for (const bool old_file : {true, false}) {
      EncodeRun run;
      run.folder.Write("kiv_sce.txt", script);
      if (old_file) run.folder.Write("kiv_sce.kvz", old_kvz);
      const int status = run.Run(
          [&](const fs::path& path) { return std::make_unique<FailingSink>(path, c.fail_after); });
      if (old_file) {
        ExpectFailedKeepingOldFile(run, status, old_kvz, c.reason);
      } else {
        EXPECT_NE(status, 0);
        EXPECT_EQ(run.folder.Names(), std::vector<std::string>{"kiv_sce.txt"});
      }
    }
  }
}

TEST(Encoder, UnreadableFilesAreOtherFailures) {
  const std::string old_kvz = "the last good encoded scenario";
  {
    // The script exists but cannot be read: a directory under its name.
    EncodeRun run;
    fs::create_directory(run.folder.path() / "kiv_sce.txt");
    run.folder.Write("kiv_sce.kvz", old_kvz);
    ExpectFailedKeepingOldFile(run, run.Run(), old_kvz,
                               "Cannot open kiv_sce.txt: it is a folder, not a file");
  }
#if !defined(_WIN32)  // wine makes no symbolic links
  {
    // The script's name cannot be opened at all: a link that leads back to itself.
    EncodeRun run;
    fs::create_symlink("kiv_sce.txt", run.folder.path() / "kiv_sce.txt");
    run.folder.Write("kiv_sce.kvz", old_kvz);
    ExpectFailedKeepingOldFile(run, run.Run(), old_kvz, "Cannot open kiv_sce.txt");
  }
#endif
  {
    // The new file cannot be created: a directory stands under its name, and stays.
    EncodeRun run;
    run.folder.Write("kiv_sce.txt", "*init\r\n");
    run.folder.Write("kiv_sce.kvz", old_kvz);
    fs::create_directory(run.folder.path() / "kiv_sce.kvz.tmp");
    const int status = run.Run();
    EXPECT_NE(status, 0);
    // Said alike on every system, in the programs' own words.
    constexpr std::string_view kFolderInTheWay = "kiv_sce.kvz.tmp: it is a folder";
    EXPECT_NE(run.Shown().text.find(kFolderInTheWay), std::string::npos) << run.Shown().text;
    EXPECT_EQ(run.folder.Read("kiv_sce.kvz"), old_kvz);
    EXPECT_TRUE(fs::is_directory(run.folder.path() / "kiv_sce.kvz.tmp"));
  }
  {
    // The old file cannot be replaced: it is a directory.
    EncodeRun run;
    run.folder.Write("kiv_sce.txt", "*init\r\n");
    fs::create_directory(run.folder.path() / "kiv_sce.kvz");
    const int status = run.Run();
    EXPECT_NE(status, 0);
    EXPECT_NE(run.Shown().text.find("kiv_sce.kvz: it is a folder"), std::string::npos)
        << run.Shown().text;
    EXPECT_TRUE(fs::is_directory(run.folder.path() / "kiv_sce.kvz"));
    EXPECT_FALSE(run.folder.Exists("kiv_sce.kvz.tmp"));
  }
}

#if !defined(_WIN32)
// A script that is no file: a named pipe kept the encoder waiting for a writer, a zero device
// had it write kiv_sce.kvz.tmp until the disk was full. Each is refused before anything is
// written, naming what it is.
TEST(Encoder, AScriptThatIsNoFileIsRefusedBeforeAnythingIsWritten) {
  const std::string old_kvz = "the last good encoded scenario";
  for (const std::string kind : {"a named pipe", "a device", "a socket"}) {
    SCOPED_TRACE(kind);
    EncodeRun run;
    const fs::path script = run.folder.path() / "kiv_sce.txt";
    std::optional<testing::NamedPipe> pipe;
    if (kind == "a named pipe") pipe.emplace(script);
    if (kind == "a device") fs::create_symlink("/dev/null", script);
    if (kind == "a socket") testing::MakeSocket(script);
    run.folder.Write("kiv_sce.kvz", old_kvz);
    const int status = run.Run();
    EXPECT_EQ(status, 2);
    ExpectFailedKeepingOldFile(run, status, old_kvz,
                               "Cannot open kiv_sce.txt: it is " + kind + ", not a file");
    if (pipe) {
      EXPECT_FALSE(pipe->KeptAReaderWaiting());
    }
  }
}

// A kiv_sce.kvz planted as a link to what is no file, or to nothing, is not replaced: the node
// stays, and no file is made where the link points.
TEST(Encoder, AnEncodedFileLinkedToNoFileIsNotReplaced) {
  EncoderFolder elsewhere;
  testing::NamedPipe pipe(elsewhere.path() / "pipe");
  for (const auto& [link_to, told] : std::vector<std::pair<fs::path, std::string>>{
           {pipe.path(), "which is a named pipe, not a file"},
           {elsewhere.path() / "gone", "which does not exist"}}) {
    SCOPED_TRACE(told);
    EncodeRun run;
    run.folder.Write("kiv_sce.txt", "*init\r\n/exit\r\n");
    fs::create_symlink(link_to, run.folder.path() / "kiv_sce.kvz");
    EXPECT_EQ(run.Run(), 2);
    EXPECT_EQ(run.Shown().text, "Cannot replace " + (run.folder.path() / "kiv_sce.kvz").string() +
                                    ": it is a link to " + link_to.string() + ", " + told +
                                    "\r\nkiv_sce.kvz has been left as it was.");
    EXPECT_TRUE(fs::is_symlink(run.folder.path() / "kiv_sce.kvz"));
    EXPECT_EQ(run.folder.Names(), (std::vector<std::string>{"kiv_sce.kvz", "kiv_sce.txt"}));
  }
  EXPECT_TRUE(pipe.StillAPipe());
  EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"pipe"});
}
#endif  // !defined(_WIN32)

// A read-only kiv_sce.kvz stays as it is and the run fails; a link planted under the new
// file's name is never written through; a replaced file keeps its permissions.
TEST(Encoder, TheOldFileIsReplacedOnlyAsItsOwnerLetsIt) {
  const std::string script = "*init\r\n/exit\r\n";
  const std::string old_kvz = "the last good encoded scenario";
  {
    EncodeRun run;
    run.folder.Write("kiv_sce.txt", script);
    run.folder.Write("kiv_sce.kvz", old_kvz);
    fs::permissions(run.folder.path() / "kiv_sce.kvz", fs::perms::owner_read);
    ExpectFailedKeepingOldFile(run, run.Run(), old_kvz, "kiv_sce.kvz: it is read-only");
#if defined(_WIN32)
    // The read-only attribute is all that Windows has of the permissions.
    EXPECT_EQ(fs::status(run.folder.path() / "kiv_sce.kvz").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#else
    EXPECT_EQ(fs::status(run.folder.path() / "kiv_sce.kvz").permissions(), fs::perms::owner_read);
#endif
    // Windows removes no read-only file, so the folder could not go.
    fs::permissions(run.folder.path() / "kiv_sce.kvz", fs::perms::owner_write,
                    fs::perm_options::add);
  }
#if !defined(_WIN32)  // wine makes no symbolic links; Windows files have no permission bits
  {
    EncodeRun run;
    run.folder.Write("kiv_sce.txt", script);
    run.folder.Write("kiv_sce.kvz", old_kvz);
    fs::permissions(run.folder.path() / "kiv_sce.kvz",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    run.folder.Write("precious", "someone else's file");
    fs::create_symlink(run.folder.path() / "precious", run.folder.path() / "kiv_sce.kvz.tmp");
    ExpectSucceeded(run, run.Run());
    EXPECT_EQ(ReferenceDecode(run.folder.Read("kiv_sce.kvz")), script);
    EXPECT_FALSE(fs::is_symlink(run.folder.path() / "kiv_sce.kvz"));
    EXPECT_EQ(run.folder.Read("precious"), "someone else's file");
    EXPECT_EQ(fs::status(run.folder.path() / "kiv_sce.kvz").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  }
#endif
}

// A scenario folder named in Japanese: the files are found, and a failure names the folder in
// its own characters.
TEST(Encoder, WorksInAFolderWithAJapaneseName) {
  EncoderFolder parent;
  const fs::path folder = parent.path() / PathFromUtf8("音楽");
  fs::create_directory(folder);
  const std::string script = "*init\r\n/exit\r\n";
  std::ofstream(folder / "kiv_sce.txt", std::ios::binary) << script;
  RecordingReporter reporter;
  EXPECT_EQ(EncodeScenario(folder, reporter), 0);
  ASSERT_EQ(reporter.messages.size(), 1u);
  EXPECT_EQ(reporter.messages.front().text, kSucceededText);
  {
    std::ifstream file(folder / "kiv_sce.kvz", std::ios::binary);
    const std::string encoded{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(ReferenceDecode(encoded), script);
  }

  fs::permissions(folder / "kiv_sce.kvz", fs::perms::owner_read);
  RecordingReporter refused;
  EXPECT_EQ(EncodeScenario(folder, refused), 2);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_NE(refused.messages.front().text.find(Utf8FromPath(folder / "kiv_sce.kvz") +
                                               ": it is read-only"),
            std::string::npos)
      << refused.messages.front().text;
  fs::permissions(folder / "kiv_sce.kvz", fs::perms::owner_write,
                  fs::perm_options::add);  // as above
}

// Two encoders started at once on one folder take turns: each replaces the file whole and
// each says so truthfully.
TEST(Encoder, TwoRunsAtOnceBothSucceedAndSaySo) {
  EncoderFolder folder;
  std::string script;
  for (int line = 0; script.size() < 4 * 1024 * 1024; ++line) {
    script += "/msg," + std::to_string(line) + "\r\n";
  }
  folder.Write("kiv_sce.txt", script);
  RecordingReporter first, second;
  int first_status = -1, second_status = -1;
  std::thread other([&] { first_status = EncodeScenario(folder.path(), first); });
  second_status = EncodeScenario(folder.path(), second);
  other.join();
  for (const RecordingReporter* reporter : {&first, &second}) {
    ASSERT_EQ(reporter->messages.size(), 1u);
    EXPECT_EQ(reporter->messages.front().text, kSucceededText);
  }
  EXPECT_EQ(first_status, 0);
  EXPECT_EQ(second_status, 0);
  EXPECT_EQ(ReferenceDecode(folder.Read("kiv_sce.kvz")), script);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"kiv_sce.kvz", "kiv_sce.txt"}));
}

}  // namespace
}  // namespace kiv::encoder
