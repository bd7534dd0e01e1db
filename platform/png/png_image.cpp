#include "platform/png/png_image.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"

namespace kiv::platform {
namespace {
// stb's own deflate writes fixed codes only; zlib's best level with codes of its own makes the
// replay's pictures about half the size.
unsigned char* ZlibCompress(unsigned char* data, int length, int* out_length, int /*quality*/) {
  uLongf size = compressBound(uLong(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, uLong(length), Z_BEST_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *out_length = int(size);
  return out;
}
}  // namespace
}  // namespace kiv::platform
#define STBIW_ZLIB_COMPRESS kiv::platform::ZlibCompress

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

// A grey picture of few greys is written with fewer bits a pixel, which leaves a quarter or a
// half of the bytes to compress: the handheld's four greys (0, 85, 170 and 255) are exactly
// the levels of two-bit greyscale; up to 16 greys (a contact sheet's halves of them on its
// dark ground) take four bits through a palette.
struct FewGreys {
  int bits = 8;
  bool palette = false;
  std::array<int, 256> index{};  // of each grey: its level or its palette entry
  std::string entries;           // the palette's RGB triples
};

std::optional<FewGreys> FewGreysOf(const RasterImage& image) {
  if (image.channels != 1) return std::nullopt;
  std::array<bool, 256> used{};
  for (const std::uint8_t grey : image.bytes) used[grey] = true;
  FewGreys few;
  bool handheld_greys = true;
  for (int grey = 0; grey < 256; ++grey) {
    if (used[std::size_t(grey)] && grey % 85 != 0) handheld_greys = false;
  }
  if (handheld_greys) {
    few.bits = 2;
    for (int grey = 0; grey < 256; grey += 85) few.index[std::size_t(grey)] = grey / 85;
    return few;
  }
  few.bits = 4;
  few.palette = true;
  int count = 0;
  for (int grey = 0; grey < 256; ++grey) {
    if (!used[std::size_t(grey)]) continue;
    if (++count > 16) return std::nullopt;
    few.index[std::size_t(grey)] = count - 1;
    few.entries.append(3, char(grey));
  }
  return few;
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
  AppendBigEndian(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  AppendBigEndian(out, std::uint32_t(crc32(0, bytes, uInt(out.size() - start))));
}

// The rows unfiltered, which for the screen's flat greys and text compresses best. Empty when
// the memory runs out.
std::string EncodeFewGreys(const RasterImage& image, const FewGreys& few) {
  const int per_byte = 8 / few.bits;
  const std::size_t row_bytes =
      (std::size_t(image.width) + std::size_t(per_byte) - 1) / std::size_t(per_byte);
  std::vector<std::uint8_t> rows((row_bytes + 1) * std::size_t(image.height), 0);
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = &rows[(row_bytes + 1) * std::size_t(y) + 1];  // after the filter byte
    const std::uint8_t* pixels = &image.bytes[std::size_t(y) * std::size_t(image.width)];
    for (int x = 0; x < image.width; ++x) {
      const int shift = 8 - few.bits * (x % per_byte + 1);
      row[x / per_byte] |= std::uint8_t(few.index[pixels[x]] << shift);
    }
  }
  uLongf size = compressBound(uLong(rows.size()));
  std::string compressed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, rows.data(), uLong(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  compressed.resize(size);
  std::string header;
  AppendBigEndian(header, std::uint32_t(image.width));
  AppendBigEndian(header, std::uint32_t(image.height));
  header += char(few.bits);
  header += char(few.palette ? 3 : 0);  // a palette, or grey
  header.append(3, '\0');               // deflate, the usual filters, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  AppendChunk(png, "IHDR", header);
  if (few.palette) AppendChunk(png, "PLTE", few.entries);
  AppendChunk(png, "IDAT", compressed);
  AppendChunk(png, "IEND", {});
  return png;
}

}  // namespace

std::optional<std::string> PngRefusal(const RasterImage& image) {
  const std::string size = TrFormat("{1} x {2} pixels", image.width, image.height);
  // The encoder counts the filtered rows, a filter byte before each, in an int; past that its
  // count would overflow.
  const std::uint64_t filtered =
      (std::uint64_t(std::max(image.width, 0)) * std::uint64_t(std::max(image.channels, 0)) + 1) *
      std::uint64_t(std::max(image.height, 0));
  if (filtered > std::uint64_t(INT_MAX)) {
    return TrFormat("the picture, {1}, is too large to be encoded as PNG", size);
  }
  if (image.width <= 0 || image.height <= 0 || (image.channels != 1 && image.channels != 3) ||
      image.bytes.size() != std::size_t(image.width) * image.height * image.channels) {
    return TrFormat("the picture's bytes do not make a picture of {1}", size);
  }
  return std::nullopt;
}

std::string EncodePng(const RasterImage& image) {
  if (PngRefusal(image)) return {};
  if (const std::optional<FewGreys> few = FewGreysOf(image)) {
    try {
      return EncodeFewGreys(image, *few);
    } catch (const std::bad_alloc&) {
      return {};
    }
  }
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
