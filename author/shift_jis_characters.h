#pragma once

// Which characters, as the script reader splits them, the code page has a form for, told from
// a table of every two-byte character made once per run. The table is made with the system's
// own conversion (a few dozen conversions in all), so it answers as converting the character
// would, while a look costs a load, not a conversion: a script of fifty megabytes is looked
// at character by character in a fraction of a second.

#include <string_view>

namespace kiv::author {

// Whether `character` (one or two bytes, as sjis::CharLengthAt cuts it) is a character of the
// code page: ASCII, half-width katakana, or a two-byte character the conversion maps.
bool IsShiftJisCharacter(std::string_view character);

// Whether every character of `text` is one.
bool IsAllShiftJis(std::string_view text);

}  // namespace kiv::author
