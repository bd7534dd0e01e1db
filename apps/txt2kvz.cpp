// The scenario encoder: turns kiv_sce.txt in the program's own folder into kiv_sce.kvz for the
// handheld and tells how it went in one message box, or on the terminal when there is no
// display.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/app_folder.h"
#include "encoder/scenario_encoder.h"

namespace {

using kiv::encoder::Message;
using kiv::encoder::MessageIcon;

// Messages break lines with CR LF; other systems break them with a bare LF.
std::string LocalLineEnds(std::string_view text) {
#if defined(_WIN32)
  return std::string(text);
#else
  std::string local;
  local.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    local += text[i];
  }
  return local;
#endif
}

class DesktopReporter final : public kiv::encoder::Reporter {
 public:
  void Show(const Message& message) override {
    const std::string text = LocalLineEnds(message.text);
    if (ShowBox(message, text)) return;
    std::FILE* stream = message.is_failure ? stderr : stdout;
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
  }

 private:
  // Whether a desktop is there to show a box on. Without one, asking the video system would only
  // print its own complaints about the missing display before failing.
  static bool DisplayNamed() {
#if defined(__unix__) && !defined(__APPLE__)
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#else
    return true;
#endif
  }

  // A message box where a display can be opened; false where none can.
  static bool ShowBox(const Message& message, const std::string& text) {
    if (!DisplayNamed()) return false;
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const Uint32 flags = message.icon == MessageIcon::Warning ? SDL_MESSAGEBOX_WARNING : 0;
    const bool shown =
        SDL_ShowSimpleMessageBox(flags, message.title.c_str(), text.c_str(), nullptr) == 0;
    SDL_Quit();
    return shown;
  }
};

}  // namespace

int main() {
  DesktopReporter reporter;
  return kiv::encoder::EncodeScenario(kiv::AppFolder(), reporter);
}
