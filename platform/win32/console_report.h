#pragma once

// Where a program of the desktop tells a person how its run went on Windows, when it was
// started from a console or by a build tool rather than from the desktop: on its standard
// output or error where they lead somewhere (a console, a file, a pipe, a device such as NUL),
// or else on the console of the program that started it. A program started from the desktop
// has neither, and shows a message box instead. console_report_win32.cpp.

#include <string_view>

namespace kiv::apps {

enum class ReportStream { Output, Error };

// Writes the UTF-8 text, which ends its lines with CR LF, to `stream`; where that takes
// nothing, to the console of the program that started this one; where there is none, to the
// other standard stream. False when nothing took it: the program was started from the desktop.
bool ReportOnConsole(std::string_view text_utf8, ReportStream stream);

// Writes the UTF-8 text to `stream` when that is a console, as UTF-16, which any console shows
// whatever its code page; false, writing nothing, when it leads elsewhere.
bool WriteToConsoleStream(std::string_view text_utf8, ReportStream stream);

// Whether a console program was started from the desktop (double-clicked): its standard output
// is a console, and the console was made for it alone, so that its printed lines would vanish
// with it. Output that leads to a file, a pipe or a device, or a console that it shares with
// the program that started it, was started from a console or a build tool.
bool ConsoleProgramStartedFromDesktop();

}  // namespace kiv::apps
