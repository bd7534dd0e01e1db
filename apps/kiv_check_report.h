#pragma once

// How kiv_check hands its report to the author on this desktop: printed always, and shown in
// a message box too when the program was started from the desktop rather than a terminal
// (double-clicked), where the printed lines would be seen by nobody. kiv_check_report_sdl.cpp
// on Linux, kiv_check_report_win32.cpp on Windows.

#include <string>

namespace kiv::apps {

// `clean` says that the check found nothing to warn of: the box then only informs.
void DeliverCheckReport(const std::string& report_utf8, bool clean);

// The report printed only, at once (the watch's reports, one after another: no box).
void PrintCheckReport(const std::string& report_utf8);

}  // namespace kiv::apps
