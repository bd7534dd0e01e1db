/*
 * Goes through the arguments once, in order, and stops at the first one it cannot take. Help and
 * version only set flags, so a wrong argument after --help is still an error.
 */
#include "encoder/encoder_arguments.h"

#include "common/messages.h"
#include "common/utf8_path.h"

namespace kiv::encoder {

std::optional<EncoderArguments> ParseEncoderArguments(std::span<const std::string_view> arguments,
                                                      std::string& error) {
  EncoderArguments parsed;
  for (const std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
    } else if (argument == "--version") {
      // A lone "-" is not an option: it goes on to be taken as a folder name.
      parsed.version = true;
    } else if (argument.starts_with("-") && argument != "-") {
      error = TrFormat("unknown option \"{1}\"", argument);
      return std::nullopt;
    } else if (parsed.folder) {
      // Tested before the empty name, so an empty argument after a folder is reported as a second
      // folder.
      error = TrFormat("one folder only: \"{1}\" is a second", argument);
      return std::nullopt;
    } else if (argument.empty()) {
      error = Tr("the folder's name is empty");
      return std::nullopt;
    } else {
      parsed.folder = PathFromUtf8(argument);
    }
  }
  return parsed;
}

}  // namespace kiv::encoder
