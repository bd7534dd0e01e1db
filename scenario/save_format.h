#pragma once

// The save file kivdata.dat: 16 lines of switch bytes, each " n " in decimal with the byte
// XORed with SAVE_MASK, then the label line; every line ends with CR LF.
//
// Reading follows the rules a hand-edited save is read by as well: each switch number is a
// field of its own that starts after any blanks and ends at a blank, a comma or a line end, so
// numbers may also stand several to a line; the label is then one field by the script's field
// rules, and anything after it is ignored. The label line is written so that those rules read
// back exactly the label that was saved.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::scenario {

// Every switch byte is stored XORed with this value. It is part of the file's format: saves
// made by earlier runs must load, so it never changes.
inline constexpr std::uint8_t SAVE_MASK = 0xA5;

struct SaveContents {
  std::array<std::uint8_t, 128> switches{};  // each 0 or 1
  std::string label;
};

// The bytes of the save file. A label that the field rules would read back otherwise (a comma,
// blanks at either end, a leading double quote, nothing at all) is written in double quotes.
// Throws ScenarioFailure for a label that no field can hold (a line end, or a double quote in a
// label that needs quoting), rather than write a save that loads as something else.
std::string FormatSave(const std::array<std::uint8_t, 128>& switches, std::string_view label);

// Reads a save from the first bytes of the file; `complete` says they are the whole file.
// Returns nullopt when the bytes end before the label has been read whole (never when
// `complete`), so a caller reads only as much of the file as the load uses. Throws
// ScenarioFailure, naming `file_name` and the line, when the bytes are no save.
std::optional<SaveContents> ParseSave(std::string_view bytes, bool complete,
                                      std::string_view file_name);

// Reads the save file, no further than the end of its label. Throws ScenarioFailure, naming
// the file and the reason, when it cannot be opened or read, is no regular file (a named pipe,
// a device, a folder) or is no save.
SaveContents ReadSave(const std::filesystem::path& file);

}  // namespace kiv::scenario
