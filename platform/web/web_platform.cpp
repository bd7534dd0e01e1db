#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The page's side of each call is a method of `Module.kivHost` (platform/web/page/host.js):
// the C++ side only hands over bytes and numbers.

EM_JS(void, kiv_host_set_title, (const char* title),
      { Module.kivHost.setTitle(UTF8ToString(title)); });

EM_JS(void, kiv_host_present, (const void* pixels, int width, int height), {
  Module.kivHost.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});

// -1 when no change is waiting; otherwise the key's number times two, plus one when it went
// down.
EM_JS(int, kiv_host_take_key_change, (), { return Module.kivHost.takeKeyChange(); });

// Resolves after `ms` milliseconds (never when negative) or as soon as the page has a key
// change for the player, whichever is first.
EM_ASYNC_JS(void, kiv_host_wait, (double ms), { await Module.kivHost.wait(ms); });

EM_ASYNC_JS(void, kiv_host_message_box, (const char* title, const char* text, int icon),
            { await Module.kivHost.messageBox(UTF8ToString(title), UTF8ToString(text), icon); });

EM_JS(void, kiv_host_error_line, (const char* line),
      { Module.kivHost.errorLine(UTF8ToString(line)); });

EM_ASYNC_JS(void, kiv_host_play_wave, (const void* bytes, int size, int mode),
            { await Module.kivHost.playWave(HEAPU8.slice(bytes, bytes + size), mode); });

EM_JS(void, kiv_host_wait_began, (const char* kind),
      { Module.kivHost.waitBegan(UTF8ToString(kind)); });

EM_JS(void, kiv_host_run_ended, (int status), { Module.kivHost.runEnded(status); });

namespace kiv::platform {

namespace {

// Longer than this without handing the browser its turn, and a pace that was only asked to
// look (0 ms) yields anyway, so that a loop of looks still lets the page bring its keys.
constexpr double kLongestWithoutYieldMs = 16;
// The command loop never waits, but pumps after every field: a script that loops without a
// wait still hands the browser its turn this often, so that its page stays alive (its buttons,
// its dialogs, the browser's own close) as a desktop window stays alive while it is served.
constexpr double kLongestRunWithoutYieldMs = 50;

}  // namespace

void WebPlatform::OpenWindow(std::string_view title_utf8, std::span<const IconPixel>, int) {
  SetWindowTitle(title_utf8);
}

void WebPlatform::SetWindowTitle(std::string_view title_utf8) {
  kiv_host_set_title(std::string(title_utf8).c_str());
}

void WebPlatform::Present(std::span<const Pixel> pixels) {
  // The canvas wants bytes R, G, B, A; the frame is 0x00RRGGBB.
  std::vector<std::uint8_t> rgba(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgba[4 * i] = std::uint8_t(pixels[i] >> 16);
    rgba[4 * i + 1] = std::uint8_t(pixels[i] >> 8);
    rgba[4 * i + 2] = std::uint8_t(pixels[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  kiv_host_present(rgba.data(), kWindowWidth, kWindowHeight);
}

void WebPlatform::TakeKeyChanges() {
  for (int change = kiv_host_take_key_change(); change >= 0; change = kiv_host_take_key_change()) {
    const int key = change / 2;
    if (key >= int(held_.size())) continue;
    const bool down = change % 2 == 1;
    if (down && !held_[std::size_t(key)]) presses_.Press(Key(key));
    held_[std::size_t(key)] = down;
  }
}

PumpResult WebPlatform::PumpEvents() {
  if (emscripten_get_now() - last_yield_ms_ >= kLongestRunWithoutYieldMs) {
    kiv_host_wait(0);
    last_yield_ms_ = emscripten_get_now();
  }
  TakeKeyChanges();
  return {};
}

bool WebPlatform::QueryKey(Key key) {
  TakeKeyChanges();
  return presses_.Take(key, held_[std::size_t(key)]);
}

std::uint32_t WebPlatform::GetTickCount() {
  return std::uint32_t(static_cast<std::uint64_t>(emscripten_get_now()));
}

void WebPlatform::Pace(std::uint32_t longest_ms) {
  const double now = emscripten_get_now();
  if (longest_ms == 0 && now - last_yield_ms_ < kLongestWithoutYieldMs) return;
  kiv_host_wait(longest_ms == kNoWaitLimit ? -1.0 : double(longest_ms));
  last_yield_ms_ = emscripten_get_now();
}

void WebPlatform::ShowMessageBox(std::string_view title_utf8, std::string_view text_utf8,
                                 MessageIcon icon) {
  kiv_host_message_box(std::string(title_utf8).c_str(), std::string(text_utf8).c_str(), int(icon));
  last_yield_ms_ = emscripten_get_now();
}

void WebPlatform::WriteErrorLine(std::string_view line_utf8) {
  kiv_host_error_line(std::string(line_utf8).c_str());
}

void WebPlatform::PlayWave(const std::filesystem::path& file, WaveMode mode) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.good() && !in.eof()) return;
  kiv_host_play_wave(bytes.data(), int(bytes.size()), int(mode));
}

void WebPlatform::NoteWaitBegan(std::string_view kind) {
  kiv_host_wait_began(std::string(kind).c_str());
}

void WebPlatform::NoteRunEnded(int status) {
  kiv_host_run_ended(status);
}

}  // namespace kiv::platform
