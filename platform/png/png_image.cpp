#include "platform/png/png_image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

// The implementations are compiled here, private to this file, so no other copy of stb in a
// program can clash with them.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kiv::platform {

namespace {

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

}  // namespace

std::optional<std::string> PngRefusal(const RasterImage& image) {
  const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
  // The encoder counts the filtered rows, a filter byte before each, in an int; past that its
  // count would overflow.
  const std::uint64_t filtered =
      (std::uint64_t(std::max(image.width, 0)) * std::uint64_t(std::max(image.channels, 0)) + 1) *
      std::uint64_t(std::max(image.height, 0));
  if (filtered > std::uint64_t(INT_MAX)) {
    return "the picture, " + size + " pixels, is too large to be encoded as PNG";
  }
  if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3) ||
      image.bytes.size() != std::size_t(image.width) * image.height * image.channels) {
    return "the picture's bytes do not make a picture of " + size + " pixels";
  }
  return std::nullopt;
}

std::string EncodePng(const RasterImage& image) {
  if (PngRefusal(image)) return {};
  std::string png;
  if (stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, image.channels,
                             image.bytes.data(), image.width * image.channels) == 0) {
    return {};
  }
  return png;
}

std::optional<RasterImage> DecodePngAsRgb(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return std::nullopt;
  int width = 0, height = 0, channels_in_file = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                            &width, &height, &channels_in_file, 3),
      stbi_image_free);
  if (pixels == nullptr) return std::nullopt;
  RasterImage image{width, height, 3, {}};
  image.bytes.assign(pixels.get(), pixels.get() + std::size_t(width) * height * 3);
  return image;
}

}  // namespace kiv::platform
