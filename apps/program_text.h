#pragma once

// What a program of the desktop prints when a command line asks it something (--version,
// --help): on its standard output, where a terminal, a redirect or a pipe takes it, or on the
// console of the program that started it. It never shows a window or a box: on Windows the
// monitor and the encoder have no console of their own, and a run with no console to take the
// text prints nothing. program_text_posix.cpp, program_text_win32.cpp.

#include <string_view>

namespace kiv::apps {

// Prints the UTF-8 text, which ends its lines with a bare LF.
void PrintProgramText(std::string_view text_utf8);

}  // namespace kiv::apps
