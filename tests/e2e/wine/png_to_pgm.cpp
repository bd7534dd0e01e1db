// A PNG file as a grey picture, for the end-to-end tests of the Windows monitor under wine,
// which compare the pictures it writes with the golden screens:
//   png_to_pgm IN.png OUT.pgm
// Decodes with stb_image, not with the monitor's own code, and writes a binary PGM of the
// picture's size. Fails, naming the first such pixel, when a pixel is not a grey (its three
// channels differ) or not opaque, since a grey picture could not hold it.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: png_to_pgm IN.png OUT.pgm\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load(argv[1], &width, &height, &channels, 4), stbi_image_free);
  if (rgba == nullptr) {
    std::fprintf(stderr, "png_to_pgm: cannot decode %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  std::string greys;
  greys.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const stbi_uc* pixel =
          rgba.get() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
      if (pixel[0] != pixel[1] || pixel[1] != pixel[2] || pixel[3] != 0xFF) {
        std::fprintf(stderr, "png_to_pgm: pixel %d,%d is #%02x%02x%02x alpha %u, no opaque grey\n",
                     x, y, pixel[0], pixel[1], pixel[2], unsigned(pixel[3]));
        return 1;
      }
      greys.push_back(char(pixel[0]));
    }
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "P5\n" << width << ' ' << height << "\n255\n" << greys;
  if (!out.flush()) {
    std::fprintf(stderr, "png_to_pgm: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
