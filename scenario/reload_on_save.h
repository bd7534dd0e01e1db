#pragma once

// The author's reloading on save (F6): while it is on, the monitor looks at the script's
// stamp (the time it was written, its size) once a second from its pumps, and reloads the
// run as F5 does once a new save has settled. It is off at every start of the program and
// stays as the author set it across every reload, the ones it makes and F5's. The window's
// caption says when it is on.
//
// An editor may write a file in more than one step (the text, then its end; or a new file
// that takes the old one's place). So a change is acted on only when two looks a second apart
// find the same new stamp: a save in two steps less than a second apart is reloaded once, when
// it is whole, between one and two seconds after it ended. While no script is there at all
// (an editor that removes the old file before it writes the new one) nothing is reloaded: a
// run would only fail on it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "handheld/author_watch.h"
#include "platform/file_stamp.h"
#include "platform/platform.h"

namespace kiv::scenario {

inline constexpr std::string_view kReloadOnSaveCaption = "Orvane Duvix Monitor (reloads on save)";

class ReloadOnSave final : public handheld::AuthorWatch {
 public:
  ReloadOnSave(platform::Platform& platform, std::filesystem::path script);

  bool On() const { return on_; }
  // A run is about to read the script: while the watch is on, later looks compare with the
  // script as it stands now. Taken before the read, so a save that comes in between is
  // reloaded rather than missed.
  void RunStarting(std::uint32_t now);

  void Toggle(std::uint32_t now) override;
  std::uint32_t MsUntilLook(std::uint32_t now) const override;
  bool Look(std::uint32_t now) override;

  static constexpr std::uint32_t kLookInterval = 1000;

 private:
  // What the looks from `now` on compare with: the script as it stands.
  void TakeStampAt(std::uint32_t now);

  platform::Platform& platform_;
  std::filesystem::path script_;
  bool on_ = false;
  std::uint32_t last_look_ = 0;
  std::optional<platform::FileStamp> played_;   // the script the run plays
  std::optional<platform::FileStamp> changed_;  // a new stamp the last look found, unconfirmed
};

}  // namespace kiv::scenario
