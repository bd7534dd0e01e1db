#pragma once

// How PrintText moves the text cursor: one cell per character, a wrap to the next row near the
// right edge, and the end of the string once the cursor is below the screen. The screen prints
// by it, and the scenario checker lays out menu texts by it.

#include <array>
#include <cstdint>

namespace kiv::handheld {

// Width of a half-width character cell for font types 0, 1 and 2, in logical pixels; a cell is
// twice as tall, a full-width character's cell twice as wide.
inline constexpr std::array<std::int16_t, 3> kCharWidths = {5, 8, 4};

inline constexpr std::uint8_t kTextWrapAt = 123;    // the cursor wraps once x reaches this
inline constexpr std::uint8_t kTextStopBelow = 88;  // the string ends once y reaches this

// Moves the cursor past a character that `advance` pixels wide, wrapping by `row_height`. The
// sums are formed in bytes, as the handheld does. Returns false when the string ends here.
inline bool AdvanceTextCursor(std::uint8_t& x, std::uint8_t& y, int advance, int row_height) {
  x = std::uint8_t(x + advance);
  if (x >= kTextWrapAt) {
    x = 0;
    y = std::uint8_t(y + row_height);
  }
  return y < kTextStopBelow;
}

}  // namespace kiv::handheld
