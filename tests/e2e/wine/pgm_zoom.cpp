// A binary grey picture made larger by a whole factor, each pixel a square block, for the
// end-to-end tests of the Windows monitor under wine, which hold its zoomed window to the
// golden screens:
//   pgm_zoom FACTOR IN.pgm OUT.pgm
// Reads only the PGM that x_window_grey writes and the golden screens are kept as: "P5", a
// maximum of 255 and one line end before the pixels.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: pgm_zoom FACTOR IN.pgm OUT.pgm\n");
    return 2;
  }
  const int factor = std::atoi(argv[1]);
  if (factor < 1 || factor > 16) {
    std::fprintf(stderr, "pgm_zoom: the factor %s is not a whole number from 1 to 16\n", argv[1]);
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  const bool header_read = in.get() == '\n';  // the line end after the maximum
  const std::string greys{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!header_read || magic != "P5" || maximum != 255 || width <= 0 || height <= 0 ||
      greys.size() != std::size_t(width) * std::size_t(height)) {
    std::fprintf(stderr, "pgm_zoom: %s is no binary grey picture of 8 bits\n", argv[2]);
    return 1;
  }
  std::string zoomed;
  zoomed.reserve(greys.size() * std::size_t(factor) * std::size_t(factor));
  for (int y = 0; y < height * factor; ++y) {
    for (int x = 0; x < width * factor; ++x) {
      zoomed.push_back(
          greys[std::size_t(y / factor) * std::size_t(width) + std::size_t(x / factor)]);
    }
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << "P5\n" << width * factor << ' ' << height * factor << "\n255\n" << zoomed;
  if (!out.flush()) {
    std::fprintf(stderr, "pgm_zoom: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
