#pragma once

namespace kiv::platform {

// Keeps the ALSA library from writing its own error lines to standard error. Where no sound
// card answers, SDL's ALSA driver makes alsa-lib print about eight lines of its configuration
// errors before SDL reports the failure; the monitor already says in one line why music is
// silent, with SDL's reason. Call before SDL opens audio.
void SilenceAlsaLibraryMessages();

}  // namespace kiv::platform
