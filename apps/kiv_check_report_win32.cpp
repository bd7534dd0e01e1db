#include "kiv_check_report.h"

// A console program started from the desktop gets a console of its own, which closes with the
// program and takes the report with it: the console then serves this one process alone. From
// a command prompt or a batch file it shares the console of the one that started it.

#include <windows.h>

#include <cstdio>

#include "common/command_line.h"
#include "common/wide_text.h"

namespace kiv::apps {

namespace {

bool StartedFromDesktop() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// The box breaks its lines at CR LF.
std::wstring WithWindowsLineEnds(const std::string& utf8) {
  std::wstring text;
  for (wchar_t c : WideFromUtf8(utf8)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  return text;
}

}  // namespace

void DeliverCheckReport(const std::string& report_utf8, bool clean) {
  PrintUtf8ToConsole();
  std::fwrite(report_utf8.data(), 1, report_utf8.size(), stdout);
  std::fflush(stdout);
  if (StartedFromDesktop()) {
    MessageBoxW(nullptr, WithWindowsLineEnds(report_utf8).c_str(), L"kiv_check",
                MB_OK | MB_SETFOREGROUND | (clean ? MB_ICONINFORMATION : MB_ICONWARNING));
  }
}

}  // namespace kiv::apps
