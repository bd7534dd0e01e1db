#include "common/command_line.h"

// The arguments as the system keeps them, in UTF-16: the argv of main holds them converted to
// the ANSI code page, which loses every character outside it.

#include <windows.h>
//
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace kiv {

std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  if (wide) LocalFree(wide);
  return arguments;
}

void PrintUtf8ToConsole() {
  SetConsoleOutputCP(CP_UTF8);
}

}  // namespace kiv
