/*
 * Turns a wait of the interpreter into a value that can be compared and looked up. StateAtWait
 * copies the run's fields and reduces both sets of pixels to digests through DigestOf.
 * WaitStateHash then folds part of that value into one number for a hash table, while equality
 * still compares every field.
 */
#include "author/replay_state.h"

#include <functional>

namespace kiv::author {

namespace {

// splitmix64's finaliser: every bit of the input reaches every bit of the output.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xBF58476D1CE4E5B9ull;
  value ^= value >> 27;
  value *= 0x94D049BB133111EBull;
  return value ^ (value >> 31);
}

// The seed is multiplied before the value is added, so the order in which fields are folded in
// matters.
std::size_t Combine(std::size_t seed, std::size_t value) {
  return std::size_t(Mix(std::uint64_t(seed) * 0x9E3779B97F4A7C15ull + value));
}

}  // namespace

PixelDigest DigestOf(std::span<const platform::Pixel> pixels) {
  // Two pixels a step, so the two hashes see every pixel in a different order of mixing.
  std::uint64_t a = 0x243F6A8885A308D3ull ^ pixels.size();
  std::uint64_t b = 0x13198A2E03707344ull + pixels.size();
  std::size_t i = 0;
  for (; i + 1 < pixels.size(); i += 2) {
    const std::uint64_t pair = (std::uint64_t(pixels[i]) << 32) | pixels[i + 1];
    a = Mix(a ^ pair);
    b = (b ^ Mix(pair + 0xA4093822299F31D0ull)) * 0x100000001B3ull;
  }
  // An odd last pixel is mixed alone. It gives the same number as a pair of 0 and that pixel, and
  // only the pixel count in the starting values tells the two apart.
  if (i < pixels.size()) {
    a = Mix(a ^ pixels[i]);
    b = (b ^ Mix(pixels[i] + 0xA4093822299F31D0ull)) * 0x100000001B3ull;
  }
  return {a, Mix(b)};
}

WaitState StateAtWait(const scenario::Module1& run, const scenario::WaitBegin& wait,
                      std::span<const platform::Pixel> shown, std::string_view music) {
  const handheld::Screen& screen = run.HandheldScreen();
  WaitState state;
  state.position = run.ScenarioFile().Position();
  state.field = run.CurrentLine();
  state.page = run.PagePlace();
  state.kind = wait.kind;
  // Other kinds of wait keep rows and cursor at 0, so equal waits compare equal.
  if (wait.kind == scenario::WaitKind::Menu) {
    state.menu_rows = wait.rows;
    state.menu_cursor = wait.cursor;
  }
  state.label = run.CurrentLabel();
  state.switches = run.Switches();
  state.back_buffer = DigestOf(screen.BackBuffer().pixels);
  state.palette = screen.Palette;
  state.text_colour = screen.TextColor;
  state.text_back_colour = screen.TextBackColor;
  state.font_type = screen.FontType;
  state.text_x = screen.TextX;
  state.text_y = screen.TextY;
  state.shown = DigestOf(shown);
  state.music = std::string(music);
  return state;
}

std::size_t WaitStateHash::operator()(const WaitState& state) const {
  const std::hash<std::string_view> text;
  std::size_t seed = Combine(state.position, text(state.field));
  seed = Combine(seed, state.page.offset * 4 + state.page.waiting);
  seed = Combine(seed, std::size_t(state.kind) * 64 + std::size_t(state.menu_cursor));
  seed = Combine(seed, text(state.label));
  seed = Combine(
      seed, text({reinterpret_cast<const char*>(state.switches.data()), state.switches.size()}));
  // Half of each digest is enough here: states that differ only in the other half, the palette or
  // the text settings share a hash, and equality separates them.
  seed = Combine(seed, state.back_buffer.a);
  seed = Combine(seed, state.shown.a);
  return Combine(seed, text(state.music));
}

}  // namespace kiv::author
