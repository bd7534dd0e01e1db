// The report on Linux: a message box where a display can be opened, or on the terminal when
// there is no display.
//
// The box's library is loaded only when there is a box to show: linked in, it and the dozens of
// libraries it needs would be loaded and relocated at every start, several times the time the
// encoding itself takes on a typical script, and a run without a display never uses it.

#define SDL_MAIN_HANDLED
#include "txt2kvz_report.h"

#include <SDL.h>
#include <dlfcn.h>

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

// The few calls of the box's library, looked up when it is loaded.
class BoxLibrary {
 public:
  BoxLibrary() : handle_(dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    set_main_ready_ = Find<decltype(&SDL_SetMainReady)>("SDL_SetMainReady");
    init_ = Find<decltype(&SDL_Init)>("SDL_Init");
    show_ = Find<decltype(&SDL_ShowSimpleMessageBox)>("SDL_ShowSimpleMessageBox");
    quit_ = Find<decltype(&SDL_Quit)>("SDL_Quit");
  }
  // The library stays loaded: the process ends right after its one box.
  BoxLibrary(const BoxLibrary&) = delete;
  BoxLibrary& operator=(const BoxLibrary&) = delete;

  // A message box where a display can be opened; false where none can.
  bool Show(const Message& message, const std::string& text) const {
    if (!set_main_ready_ || !init_ || !show_ || !quit_) return false;
    set_main_ready_();
    if (init_(SDL_INIT_VIDEO) != 0) return false;
    const Uint32 flags = message.icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING : 0;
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
  decltype(&SDL_Init) init_ = nullptr;
  decltype(&SDL_ShowSimpleMessageBox) show_ = nullptr;
  decltype(&SDL_Quit) quit_ = nullptr;
};

bool ShowBox(const Message& message, const std::string& text) {
  if (!DisplayNamed()) return false;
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
