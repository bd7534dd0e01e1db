#pragma once

// The layout of kiv_sce.kvz, the scrambled script the handheld loads:
//
//   byte 0      K0 XOR HEADER_MASK, where K0 is the initial key
//   byte i > 0  byte i of the script (counted from 1) XOR Ki, Ki = (Ki-1 + KEY_STEP) mod 256
//
// A reader recovers K0 from byte 0, then moves the key on by KEY_STEP before each following
// byte and XORs the byte with it. It needs HEADER_MASK and KEY_STEP only, never the generator
// that chose K0: the header carries it.

#include <cstdint>

namespace kiv::encoder {

// XORed with the initial key to form the header byte. A reader of the file must use this exact
// value to recover K0 from byte 0.
constexpr std::uint8_t HEADER_MASK = 0xA5;

// How far the key moves on before each text byte, wrapping within a byte. A reader must use this
// exact value. It is odd, so the key runs through all 256 values before it repeats.
constexpr std::uint8_t KEY_STEP = 0x0B;

// The key that follows `key`: key + KEY_STEP as it is while below 256, with 256 taken off when
// it is not.
constexpr std::uint8_t NextKey(std::uint8_t key) {
  const unsigned sum = unsigned{key} + KEY_STEP;
  return static_cast<std::uint8_t>(sum < 256 ? sum : sum - 256);
}

// Draws the initial key K0 the way every run does: one value from a fresh generator started
// from its fixed seed, so the same script always gives the same file.
std::uint8_t DrawInitialKey();

}  // namespace kiv::encoder
