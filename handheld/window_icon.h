#pragma once

#include <vector>

#include "platform/platform.h"

namespace kiv::handheld {

struct WindowIcon {
  int size = 0;
  std::vector<platform::IconPixel> pixels;  // size x size, row by row
};

// The monitor's own icon: the handheld drawn small in its four greys, on a clear ground.
WindowIcon MakeWindowIcon();

}  // namespace kiv::handheld
