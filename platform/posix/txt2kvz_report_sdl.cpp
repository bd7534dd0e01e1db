// The report on Linux: on the terminal, the pipe or the file that takes the program's output
// (a build script, a terminal), and in a message box when the program was started from the
// desktop, or printed after all where no box can be shown.
//
// The box's library is loaded only when there is a box to show: linked in, it and the dozens of
// libraries it needs would be loaded and relocated at every start, several times the time the
// encoding itself takes on a typical script, and a run without a display never uses it.

#define SDL_MAIN_HANDLED
#include "apps/txt2kvz_report.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/posix/started_from_desktop.h"
#include "platform/posix/utf8_box_text.h"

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

// The few calls of the box's library, looked up when it is loaded.
class BoxLibrary {
 public:
  BoxLibrary() : handle_(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    set_main_ready_ = Find<decltype(&SDL_SetMainReady)>("SDL_SetMainReady");
    init_ = Find<decltype(&SDL_Init)>("SDL_Init");
    set_hint_ = Find<decltype(&SDL_SetHint)>("SDL_SetHint");
    show_ = Find<decltype(&SDL_ShowSimpleMessageBox)>("SDL_ShowSimpleMessageBox");
    quit_ = Find<decltype(&SDL_Quit)>("SDL_Quit");
  }
  // The library stays loaded: the process ends right after its one box.
  BoxLibrary(const BoxLibrary&) = delete;
  BoxLibrary& operator=(const BoxLibrary&) = delete;

  // A message box where a display can be opened; false where none can.
  bool Show(const Message& message, const std::string& text) const {
    if (!set_main_ready_ || !set_hint_ || !init_ || !show_ || !quit_) return false;
    set_main_ready_();
    // The library would otherwise take SIGTERM and SIGINT for a quit event that nothing waits
    // for while the box is up: the program could then be ended only by SIGKILL.
    set_hint_(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (init_(SDL_INIT_VIDEO) != 0) return false;
    const Uint32 flags = message.icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING : 0;
    const platform::Utf8BoxText utf8;
    const bool shown = show_(flags, message.title.c_str(), text.c_str(), nullptr) == 0;
    quit_();
    return shown;
  }

 private:
  template <typename Function>
  Function Find(const char* name) const {
    return reinterpret_cast<Function>(dlsym(handle_, name));
  }

  void* handle_;
  decltype(&SDL_SetMainReady) set_main_ready_ = nullptr;
  decltype(&SDL_SetHint) set_hint_ = nullptr;
  decltype(&SDL_Init) init_ = nullptr;
  decltype(&SDL_ShowSimpleMessageBox) show_ = nullptr;
  decltype(&SDL_Quit) quit_ = nullptr;
};

bool ShowBox(const Message& message, const std::string& text) {
  if (!StartedFromDesktop()) return false;
  const BoxLibrary library;
  return library.Show(message, text);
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
