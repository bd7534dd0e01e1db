// The floor the monitor's waits are measured against: a bare SDL window of the monitor's size
// that paints one white frame and then blocks in SDL_WaitEvent until it is closed.
//
//   idle_window                 the bare window
//   idle_window --music FILE    the same, playing FILE through the monitor's own synthesizer and
//                               audio device, started again whenever it ends (the window then
//                               wakes once a second to ask, as the monitor's music check does)

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/posix/fluid_sequencer.h"
#include "platform/posix/mixer_audio.h"
#include "platform/posix/soundfont.h"

namespace {

using kiv::platform::kWindowHeight;
using kiv::platform::kWindowWidth;

void PaintWhite(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
}

bool Closing(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> music;
  if (argc == 3 && std::strcmp(argv[1], "--music") == 0) music = argv[2];
  if (argc != 1 && !music) {
    std::fprintf(stderr, "usage: idle_window [--music FILE]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("idle_window", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight, 0);
  if (window == nullptr) {
    std::fprintf(stderr, "idle_window: %s\n", SDL_GetError());
    return 1;
  }
  PaintWhite(window);

  std::optional<kiv::platform::MixerAudio> audio;
  std::optional<kiv::platform::FluidSequencer> sequencer;
  if (music) {
    audio.emplace();
    sequencer.emplace(*audio, kiv::platform::FindSoundfont(), [](const std::string& why) {
      std::fprintf(stderr, "idle_window: %s\n", why.c_str());
    });
    sequencer->Open(*music);
    sequencer->PlayFromStart();
  }

  SDL_Event event;
  while (true) {
    const bool got = music ? SDL_WaitEventTimeout(&event, 1000) == 1 : SDL_WaitEvent(&event) == 1;
    if (got && Closing(event)) break;
    if (got && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      PaintWhite(window);
    }
    if (music && sequencer->Mode() == kiv::platform::MusicMode::Stopped) {
      sequencer->PlayFromStart();
    }
  }
  sequencer.reset();
  audio.reset();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
