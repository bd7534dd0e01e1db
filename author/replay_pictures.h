#pragma once

// The pictures a replay writes: a screen as the window shows it, larger by a whole factor, and
// the contact sheet of all of them.

#include <span>
#include <vector>

#include "platform/platform.h"
#include "platform/png/png_image.h"
#include "platform/png/window_picture.h"

namespace kiv::author {

using platform::RasterImage;
// The screens are the window's pixels, as the monitor's own pictures of the screen take them.
using platform::WindowPicture;

// Every pixel as a block of factor x factor (nearest neighbour).
RasterImage Zoomed(const RasterImage& image, int factor);

// The same picture with three channels.
RasterImage AsRgb(const RasterImage& image);

// Half the width and height, each pixel the mean of a 2 x 2 block: small enough for a sheet,
// with text still legible.
RasterImage HalfSize(const RasterImage& image);

// One row of pictures per path, wrapped after `columns` pictures, on a dark ground with a
// wider gap between paths. Grey when every picture is grey.
RasterImage ContactSheet(const std::vector<std::vector<RasterImage>>& paths, int columns);

}  // namespace kiv::author
