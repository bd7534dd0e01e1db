#include "platform/sequencer_device.h"

#include <cctype>
#include <vector>

#include "common/utf8_path.h"

namespace kiv::platform {

std::vector<std::string> SequencerCommandWords(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && command[i] == ' ') ++i;
    if (i >= command.size()) break;
    std::string word;
    if (command[i] == '"') {
      const std::size_t close = command.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? command.size() : close;
      word = command.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < command.size() && command[i] != ' ') word.push_back(command[i++]);
    }
    words.push_back(std::move(word));
  }
  return words;
}

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::uint32_t SequencerDevice::SendCommand(std::string_view command, std::string& reply) {
  reply.clear();
  const std::vector<std::string> words = SequencerCommandWords(command);
  if (words.empty()) return kSequencerUnrecognizedCommand;
  const std::string verb = Lower(words[0]);

  if (verb == "open") {
    // open "path" type sequencer alias NAME
    if (words.size() != 6 || Lower(words[2]) != "type" || Lower(words[3]) != "sequencer" ||
        Lower(words[4]) != "alias") {
      return kSequencerUnrecognizedCommand;
    }
    if (!alias_.empty()) return kSequencerUnrecognizedCommand;
    if (!LoadFile(PathFromUtf8(words[1]))) return kSequencerFileNotFound;
    alias_ = Lower(words[5]);
    playing_ = false;
    return 0;
  }

  if (words.size() < 2) return kSequencerUnrecognizedCommand;
  if (alias_.empty() || Lower(words[1]) != alias_) return kSequencerInvalidDeviceName;

  if (verb == "play") {
    PlayFromStart();
    playing_ = true;
    return 0;
  }
  if (verb == "stop") {
    Halt();
    playing_ = false;
    return 0;
  }
  if (verb == "close") {
    Halt();
    Unload();
    alias_.clear();
    playing_ = false;
    return 0;
  }
  if (verb == "status" && words.size() == 3 && Lower(words[2]) == "mode") {
    reply = playing_ && !ReachedEnd() ? "playing" : "stopped";
    return 0;
  }
  return kSequencerUnrecognizedCommand;
}

}  // namespace kiv::platform
