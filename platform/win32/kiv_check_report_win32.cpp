#include "apps/kiv_check_report.h"

// A console program started from the desktop gets a console of its own, which closes with the
// program and takes the report with it: the report is then shown in a box as well. Started
// from a command prompt, a batch file or a build tool, its output goes to their console, or
// into a file or a pipe, and the report is only printed.

#include <windows.h>

#include <cstdio>

#include "common/command_line.h"
#include "platform/win32/console_report.h"
#include "platform/win32/wide_text.h"

namespace kiv::apps {

namespace {

// The box and the console break their lines at CR LF.
std::string WithWindowsLineEnds(const std::string& text) {
  std::string windows;
  for (char c : text) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  return windows;
}

}  // namespace

void PrintCheckReport(const std::string& report_utf8) {
  const std::string report = WithWindowsLineEnds(report_utf8);
  // A file or a pipe gets the UTF-8 bytes; a console the characters, in any code page.
  if (!WriteToConsoleStream(report, ReportStream::Output)) {
    PrintUtf8ToConsole();
    std::fwrite(report_utf8.data(), 1, report_utf8.size(), stdout);
    std::fflush(stdout);
  }
}

void DeliverCheckReport(const std::string& report_utf8, bool clean) {
  PrintCheckReport(report_utf8);
  if (ConsoleProgramStartedFromDesktop()) {
    MessageBoxW(nullptr, WideFromUtf8(WithWindowsLineEnds(report_utf8)).c_str(), L"kiv_check",
                MB_OK | MB_SETFOREGROUND | (clean ? MB_ICONINFORMATION : MB_ICONWARNING));
  }
}

}  // namespace kiv::apps
