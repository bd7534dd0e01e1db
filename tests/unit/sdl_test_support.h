#pragma once

// Helpers for the tests of the SDL backend: SDL without a display or audio hardware (the dummy
// video driver, the disk audio driver writing into a file of the test's own), Standard MIDI
// Files down to single bytes (well-formed or not), and a look at the audio that was written.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tools/midi_writer.h"

namespace kiv::sdl_test {

// Sets (or with no value, removes) an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("kiv_sdl_test_" + std::to_string(getpid()) + "_" + std::to_string(stamp));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// SDL as the tests see it: no display reachable (so no message box can block a test), video
// through `video_driver`, audio through `audio_driver` into AudioFile().
class SdlEnvironment {
 public:
  explicit SdlEnvironment(std::string video_driver = "dummy", std::string audio_driver = "disk")
      : display_("DISPLAY", std::nullopt),
        wayland_("WAYLAND_DISPLAY", std::nullopt),
        video_("SDL_VIDEODRIVER", video_driver),
        audio_("SDL_AUDIODRIVER", audio_driver),
        audio_file_("SDL_DISKAUDIOFILE", (folder_.Path() / "audio.raw").string()) {}

  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::filesystem::path AudioFile() const { return folder_.Path() / "audio.raw"; }

 private:
  TempFolder folder_;
  ScopedEnv display_;
  ScopedEnv wayland_;
  ScopedEnv video_;
  ScopedEnv audio_;
  ScopedEnv audio_file_;
};

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The 16-bit stereo samples the disk audio driver wrote, left and right interleaved.
inline std::vector<std::int16_t> ReadStereoS16(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(raw.size() / 2);
  std::copy_n(raw.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  return samples;
}

// The largest magnitude among the frames [first, end) of stereo samples.
inline int Peak(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t end) {
  int peak = 0;
  for (std::size_t i = first * 2; i < std::min(end * 2, samples.size()); ++i) {
    peak = std::max(peak, std::abs(int(samples[i])));
  }
  return peak;
}

// The first frame louder than `threshold`, if any.
inline std::optional<std::size_t> Onset(const std::vector<std::int16_t>& samples, int threshold) {
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(int(samples[i])) > threshold) return i / 2;
  }
  return std::nullopt;
}

// --- Standard MIDI Files ---

// One track's events, delta times included.
class TrackWriter {
 public:
  TrackWriter& Delta(std::uint32_t ticks) {
    std::uint8_t groups[5];
    int count = 0;
    groups[count++] = ticks & 0x7F;
    while ((ticks >>= 7) != 0) groups[count++] = 0x80 | (ticks & 0x7F);
    while (count > 0) bytes_.push_back(groups[--count]);
    return *this;
  }
  TrackWriter& Raw(std::initializer_list<std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  // A note that starts now and lasts `ticks`.
  TrackWriter& Note(std::uint8_t key, std::uint32_t ticks, std::uint8_t channel = 0) {
    return Delta(0)
        .Raw({std::uint8_t(0x90 | channel), key, 110})
        .Delta(ticks)
        .Raw({std::uint8_t(0x80 | channel), key, 0});
  }
  TrackWriter& End(std::uint32_t delta = 0) { return Delta(delta).Raw({0xFF, 0x2F, 0}); }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

inline void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i) out.push_back(std::uint8_t(value >> (8 * i)));
}

inline std::vector<std::uint8_t> MidiFile(std::uint16_t format, std::uint16_t division,
                                          const std::vector<TrackWriter>& tracks) {
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, format, 2);
  PutBigEndian(file, std::uint32_t(tracks.size()), 2);
  PutBigEndian(file, division, 2);
  for (const TrackWriter& track : tracks) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutBigEndian(file, std::uint32_t(track.Bytes().size()), 4);
    file.insert(file.end(), track.Bytes().begin(), track.Bytes().end());
  }
  return file;
}

// A tune of exactly one second: 480 ticks per quarter at 120 beats a minute, a piano playing
// four eighth notes; its last event, the end of the track, is at tick 960.
inline constexpr std::uint32_t kTuneTicks = 960;
inline constexpr double kTuneSeconds = 1.0;
inline std::vector<std::uint8_t> OneSecondTune() {
  tools::MidiSong song;
  song.programs = {{0, 0}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    song.notes.push_back({.start = i * 240,
                          .duration = 240,
                          .channel = 0,
                          .key = std::uint8_t(60 + 4 * i),
                          .velocity = 110});
  }
  const std::string bytes = tools::WriteMidi(song);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace kiv::sdl_test
