#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace kiv::platform {

// The music device of Windows itself: the system's MCI sequencer plays the MIDI file through
// the system's synthesizer, opened under the alias "midifile". Each call becomes the one
// command string the handheld's music gives MCI, byte for byte: "open \"PATH\" type sequencer
// alias midifile", "play midifile from 0", "stop midifile " (with its blank), "close midifile"
// and "status midifile mode". They are built here and nowhere else: MCI is the one that parses
// them.
//
// A path that MusicFileRefusal refuses (one holding a double quote would close the quoted name
// early and hand the rest to MCI as options) is never sent: the open fails, as for a missing
// file. While nothing is open, the other calls send nothing and the mode is NotOpen, which is
// what MCI's 263 says for an alias that is not open; not every MCI gives that number (wine's
// takes the alias for a file to open and fails with 281, "no device for this file's
// extension"), and the handheld's music check relies on it.
//
// The path reaches MCI as it stands, Japanese names included. Should MCI not find a file that
// is there, the file's short name is tried (see ShortNameOf).
class MciMusic : public MusicDevice {
 public:
  // Sends one command string and returns MCI's number (0 for success); the answer of a status
  // query goes to `reply`.
  using Sender = std::function<std::uint32_t(const std::wstring& command, std::wstring& reply)>;
  // The system's own MCI.
  static std::uint32_t SendToSystem(const std::wstring& command, std::wstring& reply);

  explicit MciMusic(Sender send = &SendToSystem) : send_(std::move(send)) {}
  // Closes whatever is still open, so that no music outlives the program's device.
  ~MciMusic() override;
  MciMusic(const MciMusic&) = delete;
  MciMusic& operator=(const MciMusic&) = delete;

  bool Open(const std::filesystem::path& file) override;
  void PlayFromStart() override;
  void Stop() override;
  void Close() override;
  MusicMode Mode() override;

 private:
  std::uint32_t Send(const std::wstring& command, std::wstring& reply);
  std::uint32_t Send(const std::wstring& command);

  Sender send_;
  bool open_ = false;  // whether "midifile" is open
};

}  // namespace kiv::platform
