#include "apps/program_text.h"

#include <string>

#include "platform/win32/console_report.h"

namespace kiv::apps {

void PrintProgramText(std::string_view text_utf8) {
  // The console and the files a Windows user opens break their lines at CR LF.
  std::string windows;
  windows.reserve(text_utf8.size() + 16);
  for (const char c : text_utf8) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  // Nothing took it: started without a console, there is nobody to tell.
  (void)ReportOnConsole(windows, ReportStream::Output);
}

}  // namespace kiv::apps
