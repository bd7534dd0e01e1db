#pragma once

// A script saved in another encoding than Shift-JIS, as today's editors save text unless told
// otherwise. The monitor and the handheld read every byte as Shift-JIS, so such a script shows
// garbled text (and, in UTF-16, no field reads as its command or label at all). The checker
// says so once and then checks the script as it will read once saved as Shift-JIS, so the
// author sees what is still wrong then, and no finding that the encoding alone causes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::author {

enum class ScriptEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// The encoding the bytes are in, when it is plainly not Shift-JIS: a UTF-16 or UTF-8 byte order
// mark, or bytes that hold UTF-8 sequences of more than one byte and no byte that is not part
// of one. Pure ASCII is Shift-JIS as well, and nothing is said of it.
std::optional<ScriptEncoding> ForeignEncoding(std::string_view script);

// How a finding names the encoding: "UTF-8", "UTF-16 (little-endian)", ...
std::string_view EncodingName(ScriptEncoding encoding);

// The script's text in UTF-8, its mark left out: a view into the script, or for UTF-16 into
// `storage`, which holds the conversion.
std::string_view AsUtf8(std::string_view script, ScriptEncoding encoding, std::string& storage);

// A character that saving the script as Shift-JIS would turn into "?", the first of its line.
struct LostCharacter {
  int line = 0;      // counted from 1
  std::string utf8;  // the character
  int more = 0;      // further characters lost on the line
};

// The script in Shift-JIS, as saving it again in that encoding makes it: each character
// converted, one that Shift-JIS has no form for becomes "?" and is listed in `lost`, and the
// line ends stay where they were.
std::string SaveAsShiftJis(std::string_view utf8, std::vector<LostCharacter>& lost);

}  // namespace kiv::author
