#pragma once

// Pictures and music as the monitor finds and loads them: the script's name through the
// file-name mapping, the picture through the picture loader with its limits, the music through
// the names the music device refuses and the MIDI reader the sequencer uses.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "author/diagnostics.h"

namespace kiv::author {

// The MIDI reader: the length of a whole MIDI file in ticks, nothing for a file it refuses.
using MidiReader = std::function<std::optional<std::uint32_t>(std::span<const std::uint8_t>)>;

struct Finding {
  Severity severity;
  std::string text;
};

class MediaChecks {
 public:
  MediaChecks(std::filesystem::path folder, MidiReader midi)
      : folder_(std::move(folder)), midi_(std::move(midi)) {}

  // What is wrong with the picture or music a script names (Shift-JIS, without extension).
  // Each name is looked at once.
  const std::vector<Finding>& Picture(const std::string& name);
  const std::vector<Finding>& Music(const std::string& name);

 private:
  std::vector<Finding> Check(const std::string& name, bool picture) const;

  std::filesystem::path folder_;
  MidiReader midi_;
  std::map<std::string, std::vector<Finding>> pictures_, music_;
};

}  // namespace kiv::author
