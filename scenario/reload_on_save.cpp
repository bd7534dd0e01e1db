#include "scenario/reload_on_save.h"

#include <utility>

#include "handheld/mod_duvix.h"

namespace kiv::scenario {

ReloadOnSave::ReloadOnSave(platform::Platform& platform, std::filesystem::path script)
    : platform_(platform), script_(std::move(script)) {}

void ReloadOnSave::RunStarting(std::uint32_t now) {
  if (on_) TakeStampAt(now);
}

void ReloadOnSave::Toggle(std::uint32_t now) {
  on_ = !on_;
  // Saves from now on reload; one made before the key was pressed is the author's to reload.
  if (on_) TakeStampAt(now);
  platform_.SetWindowTitle(on_ ? kReloadOnSaveCaption : handheld::kWindowCaption);
}

void ReloadOnSave::TakeStampAt(std::uint32_t now) {
  played_ = platform::StampOf(script_);
  changed_.reset();
  last_look_ = now;
}

std::uint32_t ReloadOnSave::MsUntilLook(std::uint32_t now) const {
  if (!on_) return platform::kNoWaitLimit;
  const std::uint32_t since = now - last_look_;
  return since >= kLookInterval ? 0 : kLookInterval - since;
}

bool ReloadOnSave::Look(std::uint32_t now) {
  if (!on_ || std::uint32_t(now - last_look_) < kLookInterval) return false;
  last_look_ = now;
  const std::optional<platform::FileStamp> stamp = platform::StampOf(script_);
  if (!stamp || stamp == played_) {
    changed_.reset();
    return false;
  }
  // A new stamp is acted on when the next look finds it again: the save has settled.
  if (stamp != changed_) {
    changed_ = stamp;
    return false;
  }
  played_ = stamp;
  changed_.reset();
  return true;
}

}  // namespace kiv::scenario
