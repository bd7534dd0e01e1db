/*
 * Gives each button its own bit, filling the byte, so held buttons combine with OR: up and right
 * together are 9.
 */
#pragma once

#include <cstdint>

namespace kiv::handheld {

// The pad buttons as bits of PadBits.
inline constexpr std::uint8_t PAD_UP = 1;
inline constexpr std::uint8_t PAD_LEFT = 2;
inline constexpr std::uint8_t PAD_DOWN = 4;
inline constexpr std::uint8_t PAD_RIGHT = 8;
inline constexpr std::uint8_t PAD_X = 16;
inline constexpr std::uint8_t PAD_A = 32;
inline constexpr std::uint8_t PAD_CTRL = 64;
inline constexpr std::uint8_t PAD_SHIFT = 128;

using PadBits = std::uint8_t;

}  // namespace kiv::handheld
