// Real MIDI through the real synthesizer: the demo's music rendered by SDL's disk audio driver
// is sound, and it starts again from its beginning once it has played to its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "../unit/scenario_harness.h"
#include "x_session.h"

namespace kiv::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 44100;  // the monitor's mixer: 16-bit stereo at this rate

std::vector<float> MonoSamples(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(stream)),
                          std::istreambuf_iterator<char>());
  std::vector<float> mono(bytes.size() / 4);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    std::int16_t left, right;
    std::memcpy(&left, &bytes[4 * i], 2);
    std::memcpy(&right, &bytes[4 * i + 2], 2);
    mono[i] = (float(left) + float(right)) / 2.0f;
  }
  return mono;
}

// Normalised correlation of `reference` with the samples from `offset` on.
double Correlation(const std::vector<float>& samples, std::size_t offset,
                   const std::vector<float>& reference) {
  double dot = 0, a = 0, b = 0;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    dot += double(reference[i]) * samples[offset + i];
    a += double(reference[i]) * reference[i];
    b += double(samples[offset + i]) * samples[offset + i];
  }
  return a > 0 && b > 0 ? dot / std::sqrt(a * b) : 0.0;
}

TEST(DemoMusic, PlaysAndStartsAgainAfterItsEnd) {
  XvfbDisplay display;
  testing::TempFolder folder;
  ASSERT_EQ(RunCommand({KIV_MAKE_DEMO_PATH, folder.path().string()}, {}).status, 0);
  std::filesystem::copy_file(KIV_MONI_PATH, folder.path() / "kiv_moni");
  const auto audio = folder.path() / "audio.raw";
  auto env = display.Environment();
  env["SDL_AUDIODRIVER"] = "disk";
  env["SDL_DISKAUDIOFILE"] = audio.string();
  Process monitor({(folder.path() / "kiv_moni").string()}, env, folder.path(),
                  folder.path() / "output.txt");
  const auto window = display.FindWindow("Orvane Duvix Monitor", 10s);
  ASSERT_TRUE(window.has_value());
  // The demo's theme lasts 9.6 s; the first page waits for A while it plays and restarts.
  std::this_thread::sleep_for(14s);
  display.RequestClose(*window);
  EXPECT_EQ(monitor.WaitFor(5s), std::optional<int>(0));

  const std::vector<float> samples = MonoSamples(audio);
  ASSERT_GT(samples.size(), std::size_t(13 * kRate)) << "the audio device wrote too little";
  std::size_t onset = 0;
  while (onset < samples.size() && std::fabs(samples[onset]) < 300) ++onset;
  ASSERT_LT(onset, std::size_t(3 * kRate)) << "no sound in the first seconds";

  const std::vector<float> opening(samples.begin() + onset, samples.begin() + onset + kRate);
  double loudness = 0;
  for (float sample : opening) loudness += double(sample) * sample;
  EXPECT_GT(std::sqrt(loudness / opening.size()), 300.0) << "the music is all but silent";

  // The opening second comes back once the file has ended and the once-a-second check has
  // started it again: between its end at 9.6 s and about a second and a half later.
  double best = 0;
  std::size_t best_offset = 0;
  for (std::size_t offset = onset + std::size_t(9.0 * kRate);
       offset < onset + std::size_t(11.8 * kRate) && offset + kRate < samples.size();
       offset += 22) {
    const double correlation = Correlation(samples, offset, opening);
    if (correlation > best) best = correlation, best_offset = offset;
  }
  // Elsewhere in the tune the opening does not come back; the restart is heard as clearly as
  // the notes still ringing from the end allow.
  double elsewhere = 0;
  for (std::size_t offset = onset + std::size_t(1.5 * kRate);
       offset < onset + std::size_t(8.0 * kRate); offset += 22) {
    elsewhere = std::max(elsewhere, Correlation(samples, offset, opening));
  }
  EXPECT_GT(best, 0.6) << "the opening was not heard again after the end";
  EXPECT_GT(best, elsewhere + 0.2) << "the opening was not heard again after the end";
  const double restart_seconds = double(best_offset - onset) / kRate;
  EXPECT_GE(restart_seconds, 9.6);
  EXPECT_LE(restart_seconds, 11.0);
  std::cout << "music restarted " << restart_seconds << " s after it began (correlation " << best
            << ", at most " << elsewhere << " elsewhere)\n";
}

}  // namespace
}  // namespace kiv::e2e
