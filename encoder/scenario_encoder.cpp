#include "encoder/scenario_encoder.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>

#include "common/app_folder.h"
#include "encoder/byte_reader.h"
#include "encoder/byte_transform.h"
#include "encoder/file_io.h"
#include "encoder/key_stream.h"
#include "encoder/kvz_format.h"

namespace kiv::encoder {

namespace {

constexpr std::string_view kTitle = "TXT2KVZ";
// A failure's message box has no title of its own; it carries the program's name.
constexpr std::string_view kFailureTitle = "txt2kvz";
constexpr std::string_view kSucceededText =
    "kiv_sce.txtを暗号化して、\r\nkiv_sce.kvzに保存しました。";
constexpr std::string_view kNotFoundText = "kiv_sce.txtが見つかりません。";

struct Paths {
  std::filesystem::path script;
  std::filesystem::path encoded;
};

// The script is missing when it cannot be opened and the system knows of no file by its name.
// Any other reason it cannot be opened is a failure of its own.
bool ScriptIsMissing(const std::filesystem::path& script) {
  errno = 0;
  if (FileHandle probe = OpenFile(script, "r")) return false;
  const int open_error = errno;
  std::error_code status_error;
  const auto status = std::filesystem::status(script, status_error);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  throw EncodeError("Cannot open " + std::string(kScriptName) + ": " + SystemErrorText(open_error));
}

// Writes the header and the script under the running key into the sink, closes the script
// and finishes the sink.
void EncodeInto(ByteReader& script, ByteSink& sink) {
  ByteWriter encoded(sink);
  const std::uint8_t initial_key = DrawInitialKey();
  encoded.Put(initial_key ^ HEADER_MASK);
  KeyStream keys(initial_key);
  TransformBytes(script, encoded,
                 [&keys](const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
                   keys.Apply(from, to, count);
                 });
  // Every failure must come before the new file takes the old one's place, so that the
  // message of a failed run can say the old file is as it was.
  script.Close();
  encoded.Finish();
}

// Writes the complete new file and puts it in the old one's place.
void Encode(const Paths& paths, const SinkOpener& open_sink) {
  ByteReader script(paths.script);
  std::unique_ptr<ByteSink> sink = open_sink(paths.encoded);
  EncodeInto(script, *sink);
}

Message FailureMessage(std::string_view description) {
  std::string text(description);
  text += "\r\n";
  text += kEncodedName;
  text += " has been left as it was.";
  return {std::string(kFailureTitle), std::move(text), MessageIcon::None, true};
}

}  // namespace

int EncodeScenario(const std::filesystem::path& folder, Reporter& reporter) {
  return EncodeScenario(folder, reporter, [](const std::filesystem::path& path) {
    return std::make_unique<FileSink>(path);
  });
}

int EncodeScenario(const std::filesystem::path& folder, Reporter& reporter,
                   const SinkOpener& open_sink) {
  const Paths paths{InFolder(folder, kScriptName), InFolder(folder, kEncodedName)};
  bool missing = false;
  std::optional<std::string> failure;
  try {
    missing = ScriptIsMissing(paths.script);
    if (!missing) Encode(paths, open_sink);
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "An unknown failure stopped the encoding.";
  }
  if (missing) {
    // Nothing has been opened for writing: kiv_sce.kvz is as it was.
    reporter.Show({std::string(kTitle), std::string(kNotFoundText), MessageIcon::Warning, true});
    return kScriptNotFound;
  }
  if (!failure) {
    reporter.Show({std::string(kTitle), std::string(kSucceededText), MessageIcon::None, false});
    return kEncodeSucceeded;
  }
  reporter.Show(FailureMessage(*failure));
  return kEncodeFailed;
}

}  // namespace kiv::encoder
