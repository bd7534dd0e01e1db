#include "apps/kiv_check_report.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "platform/posix/started_from_desktop.h"
#include "platform/posix/utf8_box_text.h"

namespace kiv::apps {

void PrintCheckReport(const std::string& report_utf8) {
  std::fwrite(report_utf8.data(), 1, report_utf8.size(), stdout);
  std::fflush(stdout);
}

void DeliverCheckReport(const std::string& report_utf8, bool clean) {
  PrintCheckReport(report_utf8);
  if (!StartedFromDesktop()) return;
  // The box's library would otherwise take SIGTERM and SIGINT for a quit event that nothing
  // waits for while the box is up: the program could then be ended only by SIGKILL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
  const Uint32 icon = clean ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
  const platform::Utf8BoxText utf8;
  SDL_ShowSimpleMessageBox(icon, "kiv_check", report_utf8.c_str(), nullptr);
  SDL_Quit();
}

}  // namespace kiv::apps
