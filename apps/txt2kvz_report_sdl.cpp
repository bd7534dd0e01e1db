// The report on Linux: a message box where a display can be opened, or on the terminal when
// there is no display.

#define SDL_MAIN_HANDLED
#include "txt2kvz_report.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kiv::apps {

namespace {

using encoder::Message;
using encoder::MessageIcon;

// Messages break lines with CR LF; other systems break them with a bare LF.
std::string LocalLineEnds(std::string_view text) {
  std::string local;
  local.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    local += text[i];
  }
  return local;
}

// Whether a desktop is there to show a box on. Without one, asking the video system would only
// print its own complaints about the missing display before failing.
bool DisplayNamed() {
#if defined(__unix__) && !defined(__APPLE__)
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#else
  return true;
#endif
}

// A message box where a display can be opened; false where none can.
bool ShowBox(const Message& message, const std::string& text) {
  if (!DisplayNamed()) return false;
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const Uint32 flags = message.icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING : 0;
  const bool shown =
      SDL_ShowSimpleMessageBox(flags, message.title.c_str(), text.c_str(), nullptr) == 0;
  SDL_Quit();
  return shown;
}

}  // namespace

void DesktopReporter::Show(const Message& message) {
  const std::string text = LocalLineEnds(message.text);
  if (ShowBox(message, text)) return;
  std::FILE* stream = message.is_failure ? stderr : stdout;
  std::fprintf(stream, "%s\n", text.c_str());
  std::fflush(stream);
}

}  // namespace kiv::apps
