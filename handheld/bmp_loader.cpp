#include "handheld/bmp_loader.h"

#include <SDL.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

namespace kiv::handheld {

namespace {

// The pixel layouts named in a BMP header.
enum : std::uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;  // the oldest header, with 16-bit sizes
constexpr std::uint32_t kInfoHeaderSize = 40;  // and every later one, which begins like it

[[noreturn]] void Fail(std::string_view name, const std::string& reason) {
  throw PictureError("The picture \"" + std::string(name) + "\" cannot be loaded: " + reason + ".");
}

void CheckFileSize(std::uintmax_t size, std::string_view name) {
  if (size > kMaxPictureFileBytes) {
    Fail(name, "the file has " + std::to_string(size) +
                   " bytes, more than any picture the monitor draws");
  }
}

std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8;
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive; top_down tells the order of the rows
  bool top_down = false;
  std::uint32_t bits = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t data_offset = 0;

  bool RunLength() const { return compression == kBiRle8 || compression == kBiRle4; }
};

bool LayoutExists(const Header& header) {
  switch (header.compression) {
    case kBiRgb:
      return header.bits == 1 || header.bits == 4 || header.bits == 8 || header.bits == 16 ||
             header.bits == 24 || header.bits == 32;
    case kBiRle8:
      return header.bits == 8;
    case kBiRle4:
      return header.bits == 4;
    case kBiBitfields:
      return header.bits == 16 || header.bits == 32;
    default:
      return false;
  }
}

// Reads and checks the header, so that nothing is allocated for a size the file cannot hold
// or the monitor would never draw.
Header CheckHeader(std::span<const std::uint8_t> bytes, std::string_view name) {
  CheckFileSize(bytes.size(), name);
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') Fail(name, "it is no BMP file");
  if (bytes.size() < kFileHeaderSize + 4) Fail(name, "its header is cut short");
  const std::uint32_t info_size = Read32(bytes, kFileHeaderSize);
  if (info_size != kCoreHeaderSize && info_size < kInfoHeaderSize) {
    Fail(name, "its header of " + std::to_string(info_size) +
                   " bytes is of no BMP kind the monitor reads");
  }
  if (bytes.size() < kFileHeaderSize + info_size) Fail(name, "its header is cut short");

  Header header;
  header.data_offset = Read32(bytes, 10);
  if (info_size == kCoreHeaderSize) {
    header.width = Read16(bytes, 18);
    header.height = Read16(bytes, 20);
    header.bits = Read16(bytes, 24);
  } else {
    header.width = std::int32_t(Read32(bytes, 18));
    header.height = std::int32_t(Read32(bytes, 22));
    header.bits = Read16(bytes, 28);
    header.compression = Read32(bytes, 30);
  }
  header.top_down = header.height < 0;
  if (header.top_down) header.height = -header.height;

  const std::string size =
      std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
  if (header.width <= 0 || header.height == 0) Fail(name, "its header gives it " + size);
  if (header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
      header.width * header.height > kMaxPicturePixels) {
    Fail(name, "its header claims " + size + ", more than the monitor draws (at most " +
                   std::to_string(kMaxPictureSide) + " pixels a side and " +
                   std::to_string(kMaxPicturePixels) + " in all)");
  }
  if (!LayoutExists(header)) {
    Fail(name, "it has " + std::to_string(header.bits) + " bits per pixel in compression " +
                   std::to_string(header.compression) + ", which the monitor does not read");
  }
  if (header.data_offset >= bytes.size()) Fail(name, "it is cut short before its pixels");
  if (!header.RunLength()) {
    const std::int64_t row_bytes = (header.width * header.bits + 31) / 32 * 4;
    const std::int64_t needed = row_bytes * header.height;
    const std::int64_t held = std::int64_t(bytes.size()) - header.data_offset;
    if (held < needed) {
      Fail(name, "it is cut short: its " + size + " need " + std::to_string(needed) +
                     " bytes, the file holds " + std::to_string(held));
    }
  }
  return header;
}

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A channel of `bits` bits widened to 8 by repeating its bits, so its darkest and lightest
// values stay exactly black and white (5-bit 31 is 255, not 248).
std::uint32_t Widen(std::uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
  std::uint32_t widened = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) {
    widened |= shift >= 0 ? value << shift : value >> -shift;
  }
  return widened & 0xFF;
}

std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  return Widen((value & mask) >> std::countr_zero(mask), std::popcount(mask));
}

// One pixel of a surface without a palette, as the number its format's masks apply to.
std::uint32_t PackedValue(const std::uint8_t* at, int bytes_per_pixel) {
  switch (bytes_per_pixel) {
    case 1:
      return *at;
    case 2: {
      std::uint16_t value;
      std::memcpy(&value, at, 2);
      return value;
    }
    case 3:
      return std::endian::native == std::endian::little
                 ? std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16
                 : std::uint32_t(at[0]) << 16 | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]);
    default: {
      std::uint32_t value;
      std::memcpy(&value, at, 4);
      return value;
    }
  }
}

// Takes the decoded pixels over. The conversion is done here rather than by a generic
// surface conversion, which widens 16-bit channels by an approximation that turns 5-6-5
// white into 0xFFFEFF: a white mask would then no longer be white. Palette indices are
// checked, as a run-length encoded file can name colours its palette does not have.
Surface TakePixels(const SDL_Surface& decoded, bool flip_rows, std::string_view name) {
  Surface picture(decoded.w, decoded.h);
  const SDL_PixelFormat& format = *decoded.format;
  const auto* pixels = static_cast<const std::uint8_t*>(decoded.pixels);
  for (int y = 0; y < decoded.h; ++y) {
    const std::uint8_t* row = pixels + std::size_t(y) * std::size_t(decoded.pitch);
    const int to_y = flip_rows ? decoded.h - 1 - y : y;
    for (int x = 0; x < decoded.w; ++x) {
      const std::uint8_t* at = row + std::size_t(x) * format.BytesPerPixel;
      Pixel pixel;
      if (format.palette != nullptr) {
        if (*at >= format.palette->ncolors) {
          Fail(name, "a pixel names colour " + std::to_string(*at) + " of a palette of " +
                         std::to_string(format.palette->ncolors));
        }
        const SDL_Color colour = format.palette->colors[*at];
        pixel = Pixel(colour.r) << 16 | Pixel(colour.g) << 8 | colour.b;
      } else {
        const std::uint32_t value = PackedValue(at, format.BytesPerPixel);
        pixel = Channel(value, format.Rmask) << 16 | Channel(value, format.Gmask) << 8 |
                Channel(value, format.Bmask);
      }
      picture.At(x, to_y) = pixel;
    }
  }
  return picture;
}

}  // namespace

Surface DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name_utf8) {
  const Header header = CheckHeader(bytes, name_utf8);
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (stream == nullptr) Fail(name_utf8, std::string("it cannot be read (") + SDL_GetError() + ")");
  const SurfacePointer decoded(SDL_LoadBMP_RW(stream, /*freesrc=*/1));
  if (!decoded) {
    Fail(name_utf8, std::string("it is no readable BMP picture (") + SDL_GetError() + ")");
  }
  if (decoded->w != header.width || decoded->h != header.height ||
      (decoded->format->palette != nullptr && decoded->format->BytesPerPixel != 1)) {
    Fail(name_utf8, "it decodes to another size than its header gives");
  }
  if (SDL_MUSTLOCK(decoded.get()) && SDL_LockSurface(decoded.get()) != 0) {
    Fail(name_utf8, std::string("its pixels cannot be reached (") + SDL_GetError() + ")");
  }
  // The decoder places run-length encoded rows from the bottom up whatever the header says;
  // a file marked top-down is turned the right way up here.
  Surface picture = TakePixels(*decoded, header.top_down && header.RunLength(), name_utf8);
  if (SDL_MUSTLOCK(decoded.get())) SDL_UnlockSurface(decoded.get());
  return picture;
}

Surface LoadBmp(const std::filesystem::path& file, std::string_view name_utf8) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) {
    Fail(name_utf8, "there is no such file (looked for " + file.string() + ")");
  }
  if (std::filesystem::is_directory(status)) Fail(name_utf8, "it is a folder, not a file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) Fail(name_utf8, "the file cannot be read (" + error.message() + ")");
  CheckFileSize(size, name_utf8);
  std::vector<std::uint8_t> bytes(size);
  std::ifstream stream(file, std::ios::binary);
  stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
  if (!stream || std::uintmax_t(stream.gcount()) != size)
    Fail(name_utf8, "the file cannot be read");
  return DecodeBmp(bytes, name_utf8);
}

}  // namespace kiv::handheld
