#include "platform/sdl/sdl_platform.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/sdl/soundfont.h"

namespace kiv::platform {

namespace {

Uint32 MessageBoxFlags(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None:
      return 0;
    case MessageIcon::Information:
      return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::Warning:
      return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Error:
      return SDL_MESSAGEBOX_ERROR;
  }
  return 0;
}

}  // namespace

SdlPlatform::Library::Library() {
  // The software framebuffer: no GPU driver stack is loaded just to show 256 x 176 pixels.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(0);
}

SdlPlatform::Library::~Library() {
  SDL_Quit();
}

SdlPlatform::Video::Video() {
  ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!ready) {
    failure = SDL_GetError();
    return;
  }
  // Where no desktop answers, SDL falls back to drawing into memory, and the monitor would run
  // its scenario with nobody seeing it. Such a driver is taken only when asked for by name
  // (the tests ask for "dummy").
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ready = false;
    failure = "no desktop to open a window on (is DISPLAY set?)";
  }
}

SdlPlatform::Video::~Video() {
  if (ready) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlPlatform::SdlPlatform(std::string_view program_name) : music_(audio_, FindSoundfont()) {
  if (video_.ready) {
    keyboard_.emplace();
    // The pad reads key states; typed text and mouse moves would only fill the queue.
    SDL_StopTextInput();
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  }
  if (!music_.SilenceReason().empty()) {
    std::cerr << program_name << ": " << music_.SilenceReason() << ": music is silent\n";
  }
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::CreateWindow(std::string_view title_utf8, std::span<const Pixel> icon,
                               int icon_size) {
  if (!video_.ready) throw std::runtime_error("no display: " + video_.failure);
  window_.reset();
  window_.emplace(title_utf8, icon, icon_size);
  SDL_StopTextInput();
}

void SdlPlatform::ShowWindow() {
  if (window_) window_->Show();
}

void SdlPlatform::Present(std::span<const Pixel> pixels) {
  if (window_) window_->Present(pixels);
}

PumpResult SdlPlatform::PumpEvents() {
  PumpResult result;
  if (!video_.ready) return result;
  Pump();
  bool repaint = false;
  // One look at the desktop, then the queue drained without looking again for each event.
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (event.type == SDL_QUIT) {
      result.close_requested = true;
    } else if (event.type == SDL_WINDOWEVENT && window_ && event.window.windowID == window_->Id()) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          result.close_requested = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          repaint = true;
          break;
        default:
          break;
      }
    }
  }
  if (repaint && window_) window_->Repaint();
  return result;
}

void SdlPlatform::Pump() {
  SDL_PumpEvents();
  last_pump_ms_ = SDL_GetTicks64();
}

bool SdlPlatform::QueryKey(Key key) {
  return keyboard_ ? keyboard_->Query(key) : false;
}

std::uint32_t SdlPlatform::GetTickCount() {
  return std::uint32_t(SDL_GetTicks64());
}

void SdlPlatform::Pace() {
  // A plain sleep: an event waits at most this millisecond for the next pump, and the pace
  // does not depend on whether the caller has drained the queue. (Waiting on the event queue
  // instead returns at once while any event is queued, and costs more even when it does wait.)
  SDL_Delay(1);
}

void SdlPlatform::ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                                 MessageIcon icon) {
  const std::string title(title_utf8);
  const std::string text(text_utf8);
  SDL_Window* parent = window_ ? window_->Handle() : nullptr;
  if (SDL_ShowSimpleMessageBox(MessageBoxFlags(icon), title.c_str(), text.c_str(), parent) != 0) {
    std::cerr << title << ": " << text << '\n';
  }
}

void SdlPlatform::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  audio_.PlayWave(file, mode);
}

}  // namespace kiv::platform
