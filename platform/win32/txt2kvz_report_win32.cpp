// The report on Windows: started from a console or by a build tool, the text goes where the
// Linux build prints it on a terminal (standard output, or standard error for a failure);
// started from the desktop, where nothing would show it, it is a message box. The exit status
// is the same either way. The texts already break their lines with CR LF, as the box and the
// console want them.

#include "apps/txt2kvz_report.h"

#include <windows.h>

#include "platform/win32/console_report.h"
#include "platform/win32/wide_text.h"

namespace kiv::apps {

void DesktopReporter::Show(const encoder::Message& message) {
  const ReportStream stream = message.is_failure ? ReportStream::Error : ReportStream::Output;
  if (ReportOnConsole(message.text + "\r\n", stream)) return;
  const UINT icon = message.icon == encoder::MessageIcon::Warning ? MB_ICONWARNING : 0;
  MessageBoxW(nullptr, WideFromUtf8(message.text).c_str(), WideFromUtf8(message.title).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace kiv::apps
