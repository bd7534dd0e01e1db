#include "encoder/scenario_encoder.h"

#include <exception>
#include <optional>

#include "common/app_folder.h"
#include "common/messages.h"
#include "encoder/byte_reader.h"
#include "encoder/byte_transform.h"
#include "encoder/file_io.h"
#include "encoder/key_stream.h"
#include "encoder/kvz_format.h"
#include "platform/file_read.h"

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

// The script opened for reading; nothing when there is no file by its name, the one failure
// that has a message of its own. Anything else under the name (a folder, a named pipe, a
// device) is refused at once, before anything is written.
std::optional<ByteReader> OpenScript(const std::filesystem::path& script) {
  try {
    return ByteReader(platform::FileReader(script), std::string(kScriptName));
  } catch (const platform::FileReadError& error) {
    if (error.missing()) return std::nullopt;
    throw EncodeError(TrFormat("Cannot open {1}: {2}", kScriptName, error.reason()));
  }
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
void Encode(ByteReader& script, const std::filesystem::path& encoded, const SinkOpener& open_sink) {
  std::unique_ptr<ByteSink> sink = open_sink(encoded);
  EncodeInto(script, *sink);
}

Message FailureMessage(std::string_view description) {
  std::string text(description);
  text += "\r\n";
  text += TrFormat("{1} has been left as it was.", kEncodedName);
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
    std::optional<ByteReader> script = OpenScript(paths.script);
    missing = !script;
    if (script) Encode(*script, paths.encoded, open_sink);
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = Tr("An unknown failure stopped the encoding.");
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
