/*
 * Reads a MIDI file whole, checks it and hands its bytes to the page's synthesizer; the other
 * methods are then single calls into Module.kivHost.
 */
#include "platform/web/web_music.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/midi_file.h"

// slice copies the bytes out of the program's heap, so the page's copy outlives LoadFile's vector.
EM_JS(int, kiv_host_music_load, (const void* bytes, int size),
      { return Module.kivHost.musicLoad(HEAPU8.slice(bytes, bytes + size)) ? 1 : 0; });
EM_JS(void, kiv_host_music_start, (), { Module.kivHost.musicStart(); });
EM_JS(void, kiv_host_music_halt, (), { Module.kivHost.musicHalt(); });
EM_JS(void, kiv_host_music_unload, (), { Module.kivHost.musicUnload(); });
EM_JS(int, kiv_host_music_ended, (), { return Module.kivHost.musicEnded() ? 1 : 0; });

namespace kiv::platform {

bool WebMusic::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  // Checked before the page is called, so a refused file leaves the page's player untouched.
  if (!MidiFileTicks(bytes)) return false;
  return kiv_host_music_load(bytes.data(), int(bytes.size())) != 0;
}

void WebMusic::StartPlayer() {
  kiv_host_music_start();
}

void WebMusic::HaltPlayer() {
  kiv_host_music_halt();
}

void WebMusic::UnloadFile() {
  kiv_host_music_unload();
}

bool WebMusic::ReachedEnd() {
  return kiv_host_music_ended() != 0;
}

}  // namespace kiv::platform
