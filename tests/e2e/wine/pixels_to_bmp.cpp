// Writes a picture described as text (one row of digits a line, the colours of /fill: 0 white,
// 1 light grey, 2 dark grey, 3 black; lines starting with # are comments) as a 24-bit BMP with
// the project's BMP writer, for the end-to-end tests of the Windows programs under wine:
//   pixels_to_bmp IN.pixels OUT.bmp

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/bmp_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pixels_to_bmp IN.pixels OUT.bmp\n");
    return 2;
  }
  constexpr std::uint32_t kGreys[] = {0xFFFFFF, 0xAAAAAA, 0x555555, 0x000000};
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "pixels_to_bmp: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (height > 0 && int(line.size()) != width) {
      std::fprintf(stderr, "pixels_to_bmp: row %d is %zu pixels, not %d\n", height + 1, line.size(),
                   width);
      return 1;
    }
    width = int(line.size());
    for (char digit : line) {
      if (digit < '0' || digit > '3') {
        std::fprintf(stderr, "pixels_to_bmp: row %d holds '%c', no colour\n", height + 1, digit);
        return 1;
      }
      pixels.push_back(kGreys[digit - '0']);
    }
    ++height;
  }
  if (pixels.empty()) {
    std::fprintf(stderr, "pixels_to_bmp: %s describes no pixels\n", argv[1]);
    return 1;
  }
  try {
    kiv::tools::WriteBmp(argv[2], width, height, pixels);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "pixels_to_bmp: %s\n", failure.what());
    return 1;
  }
  return 0;
}
