/*
 * Turns a picture of 0xRRGGBB pixels, listed row by row from the top, into the bytes of a BMP and
 * optionally saves them. EncodeBmp checks the layout and the size first, since the steps after it
 * index pixels and shift by bit counts without checking again. It then settles the palette,
 * encodes the pixel rows into a separate string, and only after that writes the headers, which
 * must state the length of that data. Up to 8 bits a pixel becomes a palette index, stored packed
 * or run-length encoded; above that its colour is stored directly. Input that cannot be encoded
 * throws std::invalid_argument, and a failed write throws std::runtime_error.
 */
#include "tools/bmp_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <map>
#include <stdexcept>

#include "common/utf8_path.h"

namespace kiv::tools {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// The numbers go into the header's compression field as they are, so they are fixed by the BMP
// format.
enum : std::uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

// Writes the low byte first whatever the machine's own byte order, and drops bits above the lowest
// 16. Put32 builds on it: 0x12345678 comes out as 78 56 34 12.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(char(value & 0xFF));
  out.push_back(char((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

bool UsesPalette(int bits) {
  return bits <= 8;
}

// Later code relies on these depths: the packed rows need a bit count that divides 8, and Pack
// needs masks no wider than 8 bits per channel.
void CheckLayout(const BmpOptions& options) {
  const int bits = options.bits_per_pixel;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    throw std::invalid_argument("a BMP has 1, 4, 8, 16, 24 or 32 bits per pixel");
  }
  const bool fits = [&] {
    switch (options.compression) {
      case BmpCompression::kNone:
        return true;
      case BmpCompression::kRle8:
        return bits == 8;
      case BmpCompression::kRle4:
        return bits == 4;
      case BmpCompression::kBitfields:
        return bits == 16 || bits == 32;
    }
    return false;
  }();
  if (!fits) throw std::invalid_argument("this compression does not exist at this bit depth");
}

// Red, green and blue masks of the channel-mask layouts. The 32-bit one keeps the bytes in
// the order red, green, blue, unused, the reverse of the plain layout, so a reader has to
// honour the masks to get the colours right.
std::array<std::uint32_t, 3> Masks(const BmpOptions& options) {
  if (options.bits_per_pixel == 32) return {0x000000FF, 0x0000FF00, 0x00FF0000};
  if (options.green_six_bits) return {0xF800, 0x07E0, 0x001F};
  return {0x7C00, 0x03E0, 0x001F};
}

// Each 8-bit channel loses its lowest bits until it fits its mask, then moves up to the mask's
// lowest bit. With the masks F800, 07E0 and 001F, the pixel 0xFF8040 gives 31 << 11, 32 << 5 and
// 8, together 0xFC08.
std::uint32_t Pack(std::uint32_t pixel, const std::array<std::uint32_t, 3>& masks) {
  std::uint32_t packed = 0;
  const std::array<std::uint32_t, 3> channels = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF,
                                                 pixel & 0xFF};
  for (std::size_t i = 0; i < 3; ++i) {
    const int shift = std::countr_zero(masks[i]);
    const int width = std::popcount(masks[i]);
    packed |= (channels[i] >> (8 - width)) << shift;
  }
  return packed;
}

// A palette given in the options keeps its order and its unused entries. Without one, colours are
// numbered as they first appear from the top left, even when rows are stored bottom up. The size
// limit also keeps every index within the one byte IndexRows gives it.
std::vector<std::uint32_t> MakePalette(std::span<const std::uint32_t> pixels,
                                       const BmpOptions& options) {
  std::vector<std::uint32_t> palette = options.palette;
  if (palette.empty()) {
    for (std::uint32_t pixel : pixels) {
      if (std::find(palette.begin(), palette.end(), pixel & 0xFFFFFF) == palette.end()) {
        palette.push_back(pixel & 0xFFFFFF);
      }
    }
  }
  if (palette.empty()) palette.push_back(0);
  if (palette.size() > (std::size_t(1) << options.bits_per_pixel)) {
    throw std::invalid_argument("the picture has more colours than its bits can index");
  }
  return palette;
}

// Rows of palette indices, in the order they are stored.
std::vector<std::vector<std::uint8_t>> IndexRows(int width, int height,
                                                 std::span<const std::uint32_t> pixels,
                                                 const std::vector<std::uint32_t>& palette,
                                                 bool top_down) {
  std::map<std::uint32_t, std::uint8_t> index;
  // Going from the last entry to the first lets the lowest index win when the palette holds a
  // colour twice.
  for (std::size_t i = palette.size(); i-- > 0;) index[palette[i] & 0xFFFFFF] = std::uint8_t(i);
  std::vector<std::vector<std::uint8_t>> rows;
  for (int stored = 0; stored < height; ++stored) {
    const int y = top_down ? stored : height - 1 - stored;
    std::vector<std::uint8_t>& row = rows.emplace_back();
    for (int x = 0; x < width; ++x) {
      const auto found = index.find(pixels[std::size_t(y) * width + x] & 0xFFFFFF);
      if (found == index.end()) {
        throw std::invalid_argument("a pixel has a colour that is not in the palette");
      }
      row.push_back(found->second);
    }
  }
  return rows;
}

// One row of indices packed at 1, 4 or 8 bits, the first pixel in the highest bits.
void PutPackedRow(std::string& out, const std::vector<std::uint8_t>& row, int bits) {
  std::uint32_t accumulator = 0;
  int filled = 0;
  for (std::uint8_t value : row) {
    accumulator = (accumulator << bits) | value;
    filled += bits;
    if (filled == 8) {
      out.push_back(char(accumulator));
      accumulator = 0;
      filled = 0;
    }
  }
  // A row ends on a byte boundary, so leftover pixels are moved up to the high bits. At 1 bit the
  // row 1, 0, 1 leaves 5 with three bits filled, and 5 << 5 stores 0xA0.
  if (filled > 0) out.push_back(char(accumulator << (8 - filled)));
}

// The padding is counted from the row's own start: three pixels at 24 bits take 9 bytes and get 3
// zeros.
void PadToFour(std::string& out, std::size_t row_start) {
  while ((out.size() - row_start) % 4 != 0) out.push_back(0);
}

// How many pixels from `at` repeat row[at].
std::size_t RunLength(const std::vector<std::uint8_t>& row, std::size_t at) {
  std::size_t length = 1;
  while (at + length < row.size() && length < 255 && row[at + length] == row[at]) ++length;
  return length;
}

// How many pixels from `at` alternate between two different values (4 bits only).
std::size_t AlternatingLength(const std::vector<std::uint8_t>& row, std::size_t at) {
  if (at + 1 >= row.size() || row[at] == row[at + 1]) return 1;
  std::size_t length = 2;
  // An even distance from `at` must match the first value, an odd one the second.
  while (at + length < row.size() && length < 255 && row[at + length] == row[at + length % 2]) {
    ++length;
  }
  return length;
}

// These thresholds match the ones PutRleRow uses to choose an encoded run, so a literal stretch
// stops just where a run pays off.
bool StartsRun(const std::vector<std::uint8_t>& row, std::size_t at, bool four_bits) {
  return RunLength(row, at) >= 3 || (four_bits && AlternatingLength(row, at) >= 4);
}

// One row in the run-length encodings: encoded runs (a count and the value, or at 4 bits the
// two values that alternate), and absolute stretches of at least three pixels that start no
// run, padded to a whole number of 16-bit words.
void PutRleRow(std::string& out, const std::vector<std::uint8_t>& row, bool four_bits) {
  std::size_t at = 0;
  while (at < row.size()) {
    const std::size_t run = RunLength(row, at);
    const std::size_t alternating = four_bits ? AlternatingLength(row, at) : 1;
    if (run < 3 && alternating >= 4) {
      out.push_back(char(alternating));
      out.push_back(char((row[at] << 4) | row[at + 1]));
      at += alternating;
      continue;
    }
    std::size_t literal = 1;
    if (run < 3) {
      while (at + literal < row.size() && literal < 255 &&
             !StartsRun(row, at + literal, four_bits)) {
        ++literal;
      }
    }
    // A zero byte followed by 0, 1 or 2 is an escape code in this format, so one or two pixels
    // cannot be an absolute stretch and go out as a short run. A run of three or more also lands
    // here, because its literal count stayed at 1.
    if (literal < 3) {
      out.push_back(char(run));
      out.push_back(char(four_bits ? (row[at] << 4) | row[at] : row[at]));
      at += run;
      continue;
    }
    out.push_back(0);
    out.push_back(char(literal));
    const std::size_t start = out.size();
    if (four_bits) {
      for (std::size_t i = 0; i < literal; i += 2) {
        // The pixel after an odd stretch belongs to the next code, so the spare low half is filled
        // with 0.
        const std::uint8_t low = i + 1 < literal ? row[at + i + 1] : 0;
        out.push_back(char((row[at + i] << 4) | low));
      }
    } else {
      for (std::size_t i = 0; i < literal; ++i) out.push_back(char(row[at + i]));
    }
    if ((out.size() - start) % 2 != 0) out.push_back(0);
    at += literal;
  }
}

std::string PixelData(int width, int height, std::span<const std::uint32_t> pixels,
                      const BmpOptions& options, const std::vector<std::uint32_t>& palette) {
  std::string data;
  const int bits = options.bits_per_pixel;
  if (UsesPalette(bits)) {
    const auto rows = IndexRows(width, height, pixels, palette, options.top_down);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (options.compression == BmpCompression::kNone) {
        const std::size_t start = data.size();
        PutPackedRow(data, rows[i], bits);
        PadToFour(data, start);
        continue;
      }
      PutRleRow(data, rows[i], options.compression == BmpCompression::kRle4);
      data.push_back(0);
      data.push_back(i + 1 == rows.size() ? 1 : 0);  // end of the bitmap, or of the row
    }
    return data;
  }
  const auto masks = Masks(options);
  const bool packed = options.compression == BmpCompression::kBitfields || bits == 16;
  for (int stored = 0; stored < height; ++stored) {
    const int y = options.top_down ? stored : height - 1 - stored;
    const std::size_t start = data.size();
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixels[std::size_t(y) * width + x] & 0xFFFFFF;
      if (bits == 16) {
        Put16(data, Pack(pixel, masks));
      } else if (bits == 32) {
        // Written low byte first, the plain pixel lies as blue, green, red, 0.
        Put32(data, packed ? Pack(pixel, masks) : pixel);
      } else {
        data.push_back(char(pixel & 0xFF));
        data.push_back(char((pixel >> 8) & 0xFF));
        data.push_back(char((pixel >> 16) & 0xFF));
      }
    }
    PadToFour(data, start);
  }
  return data;
}

std::uint32_t CompressionCode(BmpCompression compression) {
  switch (compression) {
    case BmpCompression::kNone:
      return kBiRgb;
    case BmpCompression::kRle8:
      return kBiRle8;
    case BmpCompression::kRle4:
      return kBiRle4;
    case BmpCompression::kBitfields:
      return kBiBitfields;
  }
  return kBiRgb;
}

}  // namespace

std::string EncodeBmp(int width, int height, std::span<const std::uint32_t> pixels,
                      const BmpOptions& options) {
  CheckLayout(options);
  // The exact count is what keeps y * width + x inside the span in IndexRows and PixelData.
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height)) {
    throw std::invalid_argument("the pixels do not make a picture of that size");
  }
  const bool palette_picture = UsesPalette(options.bits_per_pixel);
  const std::vector<std::uint32_t> palette =
      palette_picture ? MakePalette(pixels, options) : std::vector<std::uint32_t>{};
  const bool bitfields = options.compression == BmpCompression::kBitfields;
  const std::string data = PixelData(width, height, pixels, options, palette);

  // The channel masks lie between the info header and the pixels but are not part of its 40 bytes.
  // A 16-colour palette puts the pixels at 14 + 40 + 64 = 118, channel masks at 14 + 40 + 12 = 66.
  const std::uint32_t offset =
      kFileHeaderSize + kInfoHeaderSize + (bitfields ? 12 : 0) + std::uint32_t(palette.size()) * 4;
  std::string out;
  out += "BM";
  Put32(out, offset + std::uint32_t(data.size()));
  Put32(out, 0);  // reserved
  Put32(out, offset);

  Put32(out, kInfoHeaderSize);
  Put32(out, std::uint32_t(width));
  // A negative height tells the reader that the top row is stored first, so it has to agree with
  // the row order in PixelData.
  Put32(out, std::uint32_t(options.top_down ? -height : height));
  Put16(out, 1);  // planes
  Put16(out, std::uint32_t(options.bits_per_pixel));
  Put32(out, CompressionCode(options.compression));
  Put32(out, std::uint32_t(data.size()));
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, std::uint32_t(palette.size()));
  Put32(out, 0);  // every colour is important

  if (bitfields) {
    for (std::uint32_t mask : Masks(options)) Put32(out, mask);
  }
  for (std::uint32_t colour : palette) Put32(out, colour & 0xFFFFFF);  // blue, green, red, 0
  out += data;
  return out;
}

void WriteBmp(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint32_t> pixels, const BmpOptions& options) {
  // Encoding comes before the file is opened, so a picture that is refused leaves an existing file
  // untouched.
  const std::string bytes = EncodeBmp(width, height, pixels, options);
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the last bytes, so the single check below catches a failed open, write or
  // flush.
  stream.close();
  if (!stream) throw std::runtime_error("cannot write the picture " + Utf8FromPath(file));
}

}  // namespace kiv::tools
