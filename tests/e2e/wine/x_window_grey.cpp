// The pixels of an X window's drawing area as a grey picture, for the end-to-end tests of the
// Windows programs under wine, which compare them with the golden screens:
//   x_window_grey WINDOW_ID OUT.pgm [ROWS]
// Writes a binary PGM of the window's size, or of its top ROWS rows (what shows above a box
// over the window). Fails, naming the first such pixel, when a pixel is not a grey (its three
// channels differ), since a grey picture could not hold it.
//   x_window_grey --wait-for-black WINDOW_ID X Y WIDTH HEIGHT SECONDS
// Watches the rectangle until a black pixel shows in it (status 0) or the time is up (1): fast
// enough to catch a cursor that a held key moves on every 70 ms poll.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

int WaitForBlack(Display* display, Window window, int x, int y, int width, int height,
                 double seconds) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < give_up) {
    XImage* image =
        XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    bool black = false;
    for (int row = 0; row < height && !black; ++row) {
      for (int column = 0; column < width && !black; ++column) {
        black = (XGetPixel(image, column, row) & 0xFFFFFF) == 0;
      }
    }
    XDestroyImage(image);
    if (black) return 0;
  }
  std::fprintf(stderr, "x_window_grey: no black pixel showed in time\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool waiting = argc == 8 && std::string_view(argv[1]) == "--wait-for-black";
  if (argc != 3 && argc != 4 && !waiting) {
    std::fprintf(stderr,
                 "usage: x_window_grey WINDOW_ID OUT.pgm [ROWS]\n"
                 "       x_window_grey --wait-for-black WINDOW_ID X Y WIDTH HEIGHT SECONDS\n");
    return 2;
  }
  const Window window = std::strtoul(argv[waiting ? 2 : 1], nullptr, 0);
  Display* display = XOpenDisplay(nullptr);
  if (display != nullptr && waiting) {
    const int status = WaitForBlack(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
                                    std::atoi(argv[5]), std::atoi(argv[6]), std::atof(argv[7]));
    XCloseDisplay(display);
    return status;
  }
  if (display == nullptr) {
    std::fprintf(stderr, "x_window_grey: cannot open the display\n");
    return 1;
  }
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    std::fprintf(stderr, "x_window_grey: no window %s\n", argv[1]);
    return 1;
  }
  if (argc == 4) attributes.height = std::min(attributes.height, std::max(std::atoi(argv[3]), 1));
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                            unsigned(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x_window_grey: cannot read the window's pixels\n");
    return 1;
  }
  std::string greys;
  greys.reserve(std::size_t(attributes.width) * std::size_t(attributes.height));
  int status = 0;
  for (int y = 0; y < attributes.height && status == 0; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
      if (red != green || green != blue) {
        std::fprintf(stderr, "x_window_grey: pixel %d,%d is #%06lx, no grey\n", x, y,
                     pixel & 0xFFFFFF);
        status = 1;
        break;
      }
      greys.push_back(char(red));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  if (status != 0) return status;
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "P5\n" << attributes.width << ' ' << attributes.height << "\n255\n" << greys;
  if (!out.flush()) {
    std::fprintf(stderr, "x_window_grey: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
