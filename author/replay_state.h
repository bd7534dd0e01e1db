#pragma once

// The state of a run at a wait for the player: everything that decides what the scenario does
// and shows from there on, given the same presses. Two waits with equal states have equal
// futures, so an exploration plays each state once and links every other way into it.
//
// What it holds, and why that is all:
// - the read position of the script reader and the field read last: what the command loop,
//   a menu or a message reads next;
// - where a waiting page stands in its field and where the pen is: the rest of the page;
// - the wait itself: its kind, and a menu's rows and cursor;
// - the current label (a save stores it, a load and a notice go back to it) and the 128
//   switches;
// - the screen: the back buffer as a digest, the palette, the text colours, the font, the text
//   cursor; and the pixels the window shows, as a digest;
// - the music playing, as the file asked for, or none.
// Left out, on purpose: the virtual clock (the interpreter never reads the time, only waits
// for it) and the save slot on the disk. The states of an exploration are taken only once the
// given keys are used up, and from there every wait is answered by A or a menu's row, which
// never load, so the slot cannot change what follows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "scenario/module1.h"
#include "scenario/run_observer.h"

namespace kiv::author {

// A digest of pixels: two independent 64-bit hashes, so that two different screens of one
// exploration share one by chance with odds far below anything a run could notice.
struct PixelDigest {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  bool operator==(const PixelDigest&) const = default;
};

PixelDigest DigestOf(std::span<const platform::Pixel> pixels);

struct WaitState {
  std::size_t position = 0;
  std::string field;
  scenario::MessagePlace page;
  scenario::WaitKind kind = scenario::WaitKind::Page;
  int menu_rows = 0;
  int menu_cursor = 0;
  std::string label;
  scenario::SwitchBytes switches{};
  PixelDigest back_buffer;
  std::array<platform::Pixel, 4> palette{};
  std::uint8_t text_colour = 0;
  std::uint8_t text_back_colour = 0;
  std::uint8_t font_type = 0;
  std::uint8_t text_x = 0;
  std::uint8_t text_y = 0;
  PixelDigest shown;
  std::string music;  // the file playing, UTF-8 as the index names it; empty for none

  bool operator==(const WaitState&) const = default;
};

// The state of `run` at the wait that begins; `shown` is the window's pixels, `music` what
// plays.
WaitState StateAtWait(const scenario::Module1& run, const scenario::WaitBegin& wait,
                      std::span<const platform::Pixel> shown, std::string_view music);

struct WaitStateHash {
  std::size_t operator()(const WaitState& state) const;
};

}  // namespace kiv::author
