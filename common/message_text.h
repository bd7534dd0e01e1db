#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kiv {

// The widest line of a message box, in columns: a full-width character takes two. Desktop
// message boxes grow to their longest line, and one that is wider than the screen opens partly
// off it where no window manager moves it back.
inline constexpr std::size_t kMessageLineColumns = 60;

// The UTF-8 text of a message box broken into lines of at most `max_columns`: each line of the
// text is broken at blanks (the blanks at a break are dropped), a word wider than a line stays
// whole on a line of its own, and the text's own line breaks stay where they are. Every message
// box shows its text through this, so the boxes of every backend break alike.
std::string WrapMessageText(std::string_view utf8, std::size_t max_columns = kMessageLineColumns);

}  // namespace kiv
