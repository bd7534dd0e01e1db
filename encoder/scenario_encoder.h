#pragma once

// The scenario encoder: turns kiv_sce.txt into kiv_sce.kvz, the scrambled script the handheld
// loads, and reports the outcome in exactly one message.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "encoder/byte_writer.h"

namespace kiv::encoder {

enum class MessageIcon { None, Warning };

// The one message of a run, as a message box shows it. Texts are UTF-8; line breaks are CR LF.
struct Message {
  std::string title;
  std::string text;
  MessageIcon icon = MessageIcon::None;
  bool is_failure = false;
};

// Shows the message of a run: a message box on a desktop, a line on a terminal.
class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void Show(const Message& message) = 0;
};

// Exit statuses of a run.
constexpr int kEncodeSucceeded = 0;
constexpr int kScriptNotFound = 1;
constexpr int kEncodeFailed = 2;

constexpr std::string_view kScriptName = "kiv_sce.txt";
constexpr std::string_view kEncodedName = "kiv_sce.kvz";
// Opens the sink the encoded bytes are written to, given the path of the file they replace.
// A FileSink writes the new file beside the old one and puts it in place only once it is
// complete, so a failed run never leaves a broken kiv_sce.kvz.
using SinkOpener = std::function<std::unique_ptr<ByteSink>(const std::filesystem::path&)>;

// Encodes kiv_sce.txt in the folder into kiv_sce.kvz beside it, shows one message through the
// reporter and returns the exit status. On every failure kiv_sce.kvz is left as it was.
int EncodeScenario(const std::filesystem::path& folder, Reporter& reporter);

// The same, writing through sinks from `open_sink` in place of plain files.
int EncodeScenario(const std::filesystem::path& folder, Reporter& reporter,
                   const SinkOpener& open_sink);

}  // namespace kiv::encoder
