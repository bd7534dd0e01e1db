#pragma once

// The window's pixels as a picture to write: what the monitor's F12 and the replay's screens
// both save.

#include <span>

#include "platform/platform.h"
#include "platform/png/png_image.h"

namespace kiv::platform {

// The window's pixels (kWindowWidth x kWindowHeight) as a grey picture when every pixel is a
// grey, which the four greys of the screen always are, or else as red green blue.
RasterImage WindowPicture(std::span<const Pixel> pixels);

}  // namespace kiv::platform
