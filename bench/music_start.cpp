// How long a first "/bgm" keeps the monitor from going on: a fresh synthesizer loads its
// soundfont and opens and starts FILE, with the audio device already open.
//
//   music_start FILE [RUNS]     prints the median of RUNS starts (default 7) in milliseconds

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/posix/fluid_sequencer.h"
#include "platform/posix/mixer_audio.h"
#include "platform/posix/soundfont.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: music_start FILE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  SDL_Init(0);
  {
    kiv::platform::MixerAudio audio;
    if (!audio.Format()) {
      std::fprintf(stderr, "music_start: %s\n", audio.Failure().c_str());
      return 1;
    }
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      kiv::platform::FluidSequencer music(audio, kiv::platform::FindSoundfont());
      if (!music.Open(argv[1])) {
        std::fprintf(stderr, "music_start: %s does not play\n", argv[1]);
        return 1;
      }
      music.PlayFromStart();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%.2f\n", times[times.size() / 2]);
  }
  SDL_Quit();
  return 0;
}
