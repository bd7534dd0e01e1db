#pragma once

#include <vector>

#include "platform/platform.h"

namespace kiv::handheld {

struct WindowIcon {
  int size = 0;
  std::vector<platform::Pixel> pixels;  // size x size, 0xAARRGGBB
};

// The monitor's own icon: the handheld drawn small in its four greys.
WindowIcon MakeWindowIcon();

}  // namespace kiv::handheld
