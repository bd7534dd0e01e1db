#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kiv::platform {

// The music device of Windows itself: every command string goes to the system's MCI, whose
// sequencer plays the MIDI file through the system's synthesizer. Its answers and its error
// numbers are MCI's own ("stopped" once a music has played to its end, 275 for a missing
// file), with one exception: a command for a device name that this device has not opened is
// answered 263 without asking MCI. The handheld's music check relies on that number, and not
// every MCI gives it: wine's takes such a name for a file to open and fails with 281, "no
// device for this file's extension".
//
// Commands are UTF-8 text, as every text crossing the platform interface; a file named in
// them is a full path that the caller has already found (the file-name mapping happens where
// the author's name is read), so it reaches MCI unchanged, Japanese names included. Should MCI
// not find a file that is there, the file's short name is tried (see ShortNameOf).
class MciMusic : public MusicDevice {
 public:
  MciMusic() = default;
  // Closes whatever is still open, so that no music outlives the program's device.
  ~MciMusic() override;
  MciMusic(const MciMusic&) = delete;
  MciMusic& operator=(const MciMusic&) = delete;

  std::uint32_t SendCommand(std::string_view command, std::string& reply) override;

 private:
  std::set<std::string> open_aliases_;  // in lower case, as MCI compares them
};

}  // namespace kiv::platform
