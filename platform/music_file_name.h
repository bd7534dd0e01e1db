#pragma once

// Which music files the desktop's sequencer can be asked to open at all. Every music device
// refuses such a file before it looks for it, as a music that does not play, and the checker
// asks the same rule, so that it reports a music the monitor would never play.

#include <filesystem>
#include <optional>
#include <string>

namespace kiv::platform {

// Why the music device of this system cannot open `file`, in a few words that follow "cannot
// be opened: "; nothing when the name is one it can ask for. A name holding a NUL character
// is refused everywhere: the system would take it only up to there and open another file.
// On Windows a name holding a double quote is refused as well: no file there has one, and the
// sequencer's open command holds the name between double quotes, so a quote in it would end
// the name early and turn the rest into options of the command.
std::optional<std::string> MusicFileRefusal(const std::filesystem::path& file);

}  // namespace kiv::platform
