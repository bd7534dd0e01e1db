#pragma once

// kiv_publish: one self-contained page (index.html) that plays a scenario in a browser as the
// monitor plays it. The page carries the scenario as the handheld does, kiv_sce.kvz, with its
// pictures, music and sounds, and the player (platform/web/), every file gzip-compressed and
// in base64, so that it opens from the disk by a double-click: a browser loads nothing else
// for a page opened from file://.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kiv::publish {

class PublishError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The player's files, as the web build leaves them in its player/ folder and a release
// carries them beside kiv_publish.
inline constexpr const char* kPlayerFiles[] = {"page.html",       "host.js",    "kiv_player.js",
                                               "kiv_player.wasm", "glyphs.bin", "code_page.bin"};
// The music's files, in the same folder; without them the page is silent.
inline constexpr const char* kMusicFiles[] = {"libfluidsynth.js", "js-synthesizer.js",
                                              "soundfont.sf2"};

struct PublishedPage {
  std::filesystem::path page;
  std::uintmax_t size = 0;
  std::vector<std::string> scenario_files;  // carried beside kiv_sce.kvz (UTF-8, '/')
  bool has_music = false;
};

// Writes `out_folder`/index.html (the folder made when missing) for the scenario of `folder`,
// with the player of `player_folder`. Throws PublishError, saying what is wrong, when the
// script is missing or does not encode, a player file is missing, or the page cannot be
// written; an older index.html is then left as it was.
PublishedPage PublishScenario(const std::filesystem::path& folder,
                              const std::filesystem::path& out_folder,
                              const std::filesystem::path& player_folder);

}  // namespace kiv::publish
