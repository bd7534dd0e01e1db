#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kiv::platform {

// Error numbers of the sequencer protocol that callers rely on.
inline constexpr std::uint32_t kSequencerUnrecognizedCommand = 261;
inline constexpr std::uint32_t kSequencerInvalidDeviceName = 263;
inline constexpr std::uint32_t kSequencerFileNotFound = 275;
inline constexpr std::uint32_t kSequencerCannotPlay = 277;

// The words of a command string: split at blanks, a word in double quotes keeping its blanks
// (and losing its quotes).
std::vector<std::string> SequencerCommandWords(std::string_view command);

// The command strings of the sequencer protocol, parsed once for every backend. A backend
// supplies the four things a sequencer does with one MIDI file; this class keeps the alias,
// answers the status query and returns the protocol's error numbers, so every backend answers
// "stopped" and 263 exactly alike.
class SequencerDevice : public MusicDevice {
 public:
  std::uint32_t SendCommand(std::string_view command, std::string& reply) override;

 protected:
  // Loads the file; false when it is missing or no MIDI file.
  virtual bool LoadFile(const std::filesystem::path& file) = 0;
  // Plays the loaded file from its first event.
  virtual void PlayFromStart() = 0;
  virtual void Halt() = 0;
  virtual void Unload() = 0;
  // True once the loaded file's last event has played (not when its last note has faded).
  virtual bool ReachedEnd() = 0;

 private:
  std::string alias_;  // empty while nothing is open
  bool playing_ = false;
};

}  // namespace kiv::platform
