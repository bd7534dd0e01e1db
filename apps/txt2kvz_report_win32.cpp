// The report on Windows: always a message box, since a Windows program always has a desktop,
// started from a console too. The texts already break their lines with CR LF, as the box
// wants them.

#include "txt2kvz_report.h"

#include <windows.h>

#include "common/wide_text.h"

namespace kiv::apps {

void DesktopReporter::Show(const encoder::Message& message) {
  const UINT icon = message.icon == encoder::MessageIcon::Warning ? MB_ICONWARNING : 0;
  MessageBoxW(nullptr, WideFromUtf8(message.text).c_str(), WideFromUtf8(message.title).c_str(),
              MB_OK | icon | MB_SETFOREGROUND);
}

}  // namespace kiv::apps
