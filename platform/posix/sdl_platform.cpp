#include "platform/posix/sdl_platform.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/message_text.h"
#include "common/messages.h"
#include "platform/posix/desktop_connection.h"
#include "platform/posix/soundfont.h"
#include "platform/posix/utf8_box_text.h"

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

namespace {

// How long a display that is named but does not answer, or answers but will not take SDL's
// window system, is given before the monitor calls it absent: a display that is starting up or
// busy refuses a first connection that a second one a moment later gets through.
constexpr std::uint64_t kDisplayPatienceMs = 3000;
constexpr Uint32 kDisplayRetryMs = 100;

// Starts SDL's video on a real desktop; an empty result means it has. Otherwise why not: SDL's
// own reason, or nothing when SDL found no desktop and fell back to drawing into memory, which
// the monitor would do with nobody seeing it. Such a driver is taken only when asked for by
// name (the tests ask for "dummy").
std::optional<std::string> StartVideo() {
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string(SDL_GetError());
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::string();
  }
  return std::nullopt;
}

// Starts SDL's video, trying a named X display again for a short while; empty when it has
// started, otherwise why there is no window to be had.
std::string StartVideoWithPatience() {
  // The retries ask for X11 alone: the first attempt has tried every desktop SDL knows, and
  // the display waited for is an X one (each Wayland attempt would also print a line of its
  // own where no Wayland runs). A driver named in the environment stays the one asked for.
  struct DriverHint {
    ~DriverHint() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  } reset_at_the_end;
  const std::uint64_t give_up = SDL_GetTicks64() + kDisplayPatienceMs;
  while (true) {
    const std::optional<std::string> refusal = StartVideo();
    if (!refusal) return {};
    const std::string reason = refusal->empty() ? "" : " (" + *refusal + ")";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked && SDL_strcasecmp(asked, "x11") != 0) {
      return TrFormat("the video driver \"{1}\" asked for did not start", asked) + reason;
    }
    const char* display = SDL_getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      return std::string(Tr("DISPLAY is not set, so there is no desktop to open a window on")) +
             reason;
    }
    // Asked apart from SDL, so that the message tells a silent display from one that answers
    // but that SDL cannot use.
    const bool answers = DisplayAnswers(display);
    if (SDL_GetTicks64() >= give_up) {
      if (!answers) return TrFormat("the display {1} does not answer", display);
      return TrFormat("the display {1} answers, but SDL cannot open a window on it", display) +
             (reason.empty() ? std::string(Tr(" (its X11 driver did not start)")) : reason);
    }
    SDL_Delay(kDisplayRetryMs);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
}

}  // namespace

SdlPlatform::Video::Video() : failure(StartVideoWithPatience()) {
  ready = failure.empty();
}

SdlPlatform::Video::~Video() {
  if (ready) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlPlatform::SdlPlatform(std::string_view program_name)
    : music_(audio_, FindSoundfont(), [name = std::string(program_name)](const std::string& why) {
        std::cerr << name << ": " << TrFormat("{1}: music is silent", why) << '\n';
      }) {
  if (video_.ready) {
    keyboard_.emplace();
    // The pad reads key states; typed text and mouse moves would only fill the queue.
    SDL_StopTextInput();
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  }
}

SdlPlatform::~SdlPlatform() = default;

void SdlPlatform::OpenWindow(std::string_view title_utf8, std::span<const IconPixel> icon,
                             int icon_size) {
  if (!video_.ready) throw std::runtime_error(TrFormat("no display: {1}", video_.failure));
  window_.reset();
  window_.emplace(title_utf8, icon, icon_size);
  desktop_connection_.emplace(window_->Handle());
  SDL_StopTextInput();
}

void SdlPlatform::ShowWindow() {
  if (window_) window_->Show();
}

void SdlPlatform::SetWindowTitle(std::string_view title_utf8) {
  if (window_) window_->SetTitle(title_utf8);
}

void SdlPlatform::Present(std::span<const Pixel> pixels) {
  if (window_) window_->Present(pixels);
  // Drawing talks to the display, which may hand over events on the way.
  desktop_has_news_ = true;
}

void SdlPlatform::PresentPanel(std::span<const Pixel> pixels) {
  if (window_) window_->PresentPanel(pixels);
  desktop_has_news_ = true;
}

void SdlPlatform::HidePanel() {
  if (window_) window_->HidePanel();
  desktop_has_news_ = true;
}

PumpResult SdlPlatform::PumpEvents() {
  PumpResult result;
  if (!video_.ready) return result;
  LookAtDesktop();
  bool repaint = false;
  // The queue drained without looking at the desktop again for each event.
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
      unqueried_key_change_ = true;
      // The author's keys, never pad keys; a key held down and repeating counts once.
      if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
        switch (event.key.keysym.sym) {
          case SDLK_F2:
            if (window_) window_->CycleZoom();
            break;
          case SDLK_F3:
            result.inspector_toggled = !result.inspector_toggled;
            break;
          case SDLK_F5:
            if (event.key.keysym.mod & KMOD_SHIFT) {
              result.restart_requested = true;
            } else {
              result.reload_requested = true;
            }
            break;
          case SDLK_F6:
            result.watch_toggled = !result.watch_toggled;
            break;
          case SDLK_F8:
            result.journal_requested = true;
            break;
          case SDLK_F12:
            result.screenshot_requested = true;
            break;
          default:
            break;
        }
      }
    } else if (event.type == SDL_QUIT) {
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

void SdlPlatform::LookAtDesktop() {
  // Every look reads the display connection; a loop that pumps and reads the pad on each turn
  // would look several times a millisecond. Once a millisecond is as fresh as the clock can
  // tell apart. Where the connection can be watched, a look is taken only when it has brought
  // something, and at least every few milliseconds for what reaches SDL by other ways (a
  // signal asking the program to quit), which keeps an idle wait nearly free.
  const std::uint64_t now = SDL_GetTicks64();
  if (now == last_pump_ms_) return;
  const bool watched = desktop_connection_ && desktop_connection_->Watched();
  if (watched && !desktop_has_news_ && now - last_pump_ms_ < kLongestUnwatchedMs) return;
  SDL_PumpEvents();
  last_pump_ms_ = now;
  desktop_has_news_ = false;
}

bool SdlPlatform::QueryKey(Key key) {
  if (!keyboard_) return false;
  LookAtDesktop();
  const bool down = keyboard_->Query(key);
  // Presses taken in together reach one query each: while any still waits, the pace before
  // the next query must not sleep for it.
  unqueried_key_change_ = keyboard_->HasNews();
  return down;
}

std::uint32_t SdlPlatform::GetTickCount() {
  return std::uint32_t(SDL_GetTicks64());
}

void SdlPlatform::Pace(std::uint32_t longest_ms) {
  // Events a look has queued and no pump has taken yet: nothing to wait for. Nor when a pump
  // has served a key change, or a query has left a press waiting, that no query has seen: the
  // sleep would not end for it, and the pad poll after this pace would only see it once the
  // sleep is over. One turn without sleeping lets it through.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || unqueried_key_change_) {
    unqueried_key_change_ = false;
    desktop_has_news_ = true;
    return;
  }
  // A sleep on the display connection: it ends early when the desktop sends something, which
  // the next look then takes in. (Waiting on SDL's event queue instead returns at once while
  // any event is queued, and costs more even when it does wait.)
  if (desktop_connection_ && desktop_connection_->Watched()) {
    if (desktop_connection_->AwaitNews(longest_ms)) desktop_has_news_ = true;
    return;
  }
  // Elsewhere SDL waits as well as its window system lets it, looking in meanwhile.
  SDL_WaitEventTimeout(nullptr, int(std::min<std::uint32_t>(longest_ms, INT32_MAX)));
  desktop_has_news_ = true;
}

void SdlPlatform::ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                                 MessageIcon icon) {
  const std::string title(title_utf8);
  const std::string text = WrapMessageText(text_utf8);
  // Without a frame around the window, a box over it would be misplaced (see
  // IsFramedByWindowManager); with no parent, SDL centres the box on the screen.
  SDL_Window* parent =
      window_ && IsFramedByWindowManager(window_->Handle()) ? window_->Handle() : nullptr;
  const Utf8BoxText utf8;
  if (SDL_ShowSimpleMessageBox(MessageBoxFlags(icon), title.c_str(), text.c_str(), parent) != 0) {
    std::cerr << title << ": " << text << '\n';
  }
}

void SdlPlatform::WriteErrorLine(std::string_view line_utf8) {
  std::cerr << line_utf8 << '\n' << std::flush;
}

void SdlPlatform::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  audio_.PlayWave(file, mode);
}

}  // namespace kiv::platform
