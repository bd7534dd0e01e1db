// The pixels of a BMP file, unpacked after its headers were checked: rows of palette indices,
// run-length codes, channel masks and plain bytes, turned into 0x00RRGGBB from the top row.

#include <algorithm>
#include <string>
#include <vector>

#include "common/messages.h"
#include "handheld/bmp_header.h"
#include "handheld/bmp_loader.h"

namespace kiv::handheld {

namespace {

using Layout = BmpHeader::Layout;

// The picture row that the row stored `stored`-th in the file is. Rows are stored from the
// bottom up unless the header's negative height says otherwise.
std::size_t PictureRow(const BmpHeader& header, std::size_t stored) {
  return header.top_down ? stored : std::size_t(header.height) - 1 - stored;
}

const std::uint8_t* StoredRow(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                              std::size_t stored) {
  return bytes.data() + header.data_offset + stored * header.RowBytes();
}

// A channel of `bits` bits widened to 8 by repeating its bits, so its darkest and lightest
// values stay exactly black and white (5-bit 31 is 255, not 248, and 16 is 132). A wider
// channel keeps its top 8 bits.
std::uint32_t Widen(std::uint32_t value, int bits) {
  if (bits <= 0) return 0;
  if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
  std::uint32_t widened = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) {
    widened |= shift >= 0 ? value << shift : value >> -shift;
  }
  return widened & 0xFF;
}

std::uint32_t Channel(std::uint32_t value, const ChannelMask& channel) {
  return Widen((value & channel.mask) >> channel.shift, channel.bits);
}

// The palette indices of an uncompressed 1-, 4- or 8-bit picture, row by row from the top;
// the first pixel of a byte is in its highest bits.
std::vector<std::uint8_t> UnpackIndices(std::span<const std::uint8_t> bytes,
                                        const BmpHeader& header) {
  const std::size_t width = std::size_t(header.width);
  const unsigned bits = unsigned(header.bits_per_pixel);
  const unsigned lowest_bits = (1u << bits) - 1;
  std::vector<std::uint8_t> indices(width * std::size_t(header.height));
  for (std::size_t stored = 0; stored < std::size_t(header.height); ++stored) {
    const std::uint8_t* row = StoredRow(bytes, header, stored);
    std::uint8_t* out = indices.data() + PictureRow(header, stored) * width;
    if (bits == 8) {
      std::copy(row, row + width, out);
      continue;
    }
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t bit = x * bits;
      out[x] = std::uint8_t((row[bit / 8] >> (8 - bits - bit % 8)) & lowest_bits);
    }
  }
  return indices;
}

// Decodes the run-length codes of a 4- or 8-bit picture into palette indices: runs of one
// index (at 4 bits, of two that alternate), stretches of indices as they are (padded to whole
// 16-bit words), jumps, ends of rows and the end of the picture, which the codes must reach.
// Pixels the codes leave out keep index 0, the palette's first colour. Indices that reach past
// the end of a row or past the last row are dropped: the codes go on, but nothing is written
// outside the picture, and the work stays in proportion to the file and the picture.
class RunLengthDecoder {
 public:
  RunLengthDecoder(std::span<const std::uint8_t> bytes, const BmpHeader& header,
                   std::string_view name)
      : bytes_(bytes),
        header_(header),
        name_(name),
        four_bits_(header.layout == Layout::kRunLength4),
        at_(header.data_offset),
        indices_(std::size_t(header.width) * std::size_t(header.height)) {}

  std::vector<std::uint8_t> Decode() {
    for (;;) {
      const std::uint8_t* code = Take(2);
      if (code[0] > 0) {
        Run(code[0], code[1]);
        continue;
      }
      switch (code[1]) {
        case 0:  // the end of a row
          x_ = 0;
          ++row_;
          break;
        case 1:  // the end of the picture
          return std::move(indices_);
        case 2: {  // a jump right and up (on in the stored order)
          const std::uint8_t* jump = Take(2);
          x_ += jump[0];
          row_ += jump[1];
          break;
        }
        default:
          Stretch(code[1]);
      }
    }
  }

 private:
  // The next `count` bytes of the codes; the file must hold them.
  const std::uint8_t* Take(std::size_t count) {
    if (bytes_.size() - at_ < count) {
      ThrowPictureError(name_,
                        Tr("it is no readable BMP picture: the file ends inside its run-length "
                           "encoded pixels, before their end mark"));
    }
    const std::uint8_t* taken = bytes_.data() + at_;
    at_ += count;
    return taken;
  }

  // How many of `count` pixels from the current place lie inside the picture.
  std::size_t Visible(std::size_t count) const {
    if (row_ >= std::uint64_t(header_.height) || x_ >= std::uint64_t(header_.width)) return 0;
    return std::min<std::uint64_t>(count, std::uint64_t(header_.width) - x_);
  }

  std::uint8_t* Here() {
    return indices_.data() + PictureRow(header_, std::size_t(row_)) * std::size_t(header_.width) +
           std::size_t(x_);
  }

  void Run(std::size_t count, std::uint8_t value) {
    const std::size_t visible = Visible(count);
    std::uint8_t* out = visible > 0 ? Here() : nullptr;
    for (std::size_t i = 0; i < visible; ++i) {
      out[i] = four_bits_ ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
    }
    x_ += count;
  }

  void Stretch(std::size_t count) {
    const std::size_t byte_count = four_bits_ ? (count + 1) / 2 : count;
    const std::uint8_t* data = Take(byte_count + byte_count % 2);
    const std::size_t visible = Visible(count);
    std::uint8_t* out = visible > 0 ? Here() : nullptr;
    for (std::size_t i = 0; i < visible; ++i) {
      out[i] = four_bits_ ? (i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0x0F) : data[i];
    }
    x_ += count;
  }

  std::span<const std::uint8_t> bytes_;
  const BmpHeader& header_;
  std::string_view name_;
  bool four_bits_;
  std::size_t at_;
  // The place of the next pixel: x from the left, the row in the stored order. Each code
  // moves them by at most 255, so 64 bits never overflow.
  std::uint64_t x_ = 0;
  std::uint64_t row_ = 0;
  std::vector<std::uint8_t> indices_;
};

// Colours the indices through the palette. An index past the palette's end fails: such a
// picture was damaged or written wrongly, and drawing some made-up colour would hide that.
Surface ThroughPalette(const std::vector<std::uint8_t>& indices, const BmpHeader& header,
                       std::string_view name) {
  Surface picture(header.width, header.height);
  const std::vector<Pixel>& palette = header.palette;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= palette.size()) {
      ThrowPictureError(name, TrFormat("a pixel names colour {1} of a palette of {2}",
                                       int(indices[i]), palette.size()));
    }
    picture.pixels[i] = palette[indices[i]];
  }
  return picture;
}

// 16 or 32 bits a pixel, little-endian, each channel where its mask says.
Surface UnpackMasked(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
  Surface picture(header.width, header.height);
  const bool four_bytes = header.bits_per_pixel == 32;
  const auto& [red, green, blue] = header.masks;
  for (std::size_t stored = 0; stored < std::size_t(header.height); ++stored) {
    const std::uint8_t* in = StoredRow(bytes, header, stored);
    Pixel* out = picture.pixels.data() + PictureRow(header, stored) * std::size_t(header.width);
    for (int x = 0; x < header.width; ++x) {
      std::uint32_t value = std::uint32_t(in[0]) | std::uint32_t(in[1]) << 8;
      if (four_bytes) value |= std::uint32_t(in[2]) << 16 | std::uint32_t(in[3]) << 24;
      in += four_bytes ? 4 : 2;
      out[x] = Channel(value, red) << 16 | Channel(value, green) << 8 | Channel(value, blue);
    }
  }
  return picture;
}

// 24 bits a pixel: blue, green, red.
Surface UnpackBlueGreenRed(std::span<const std::uint8_t> bytes, const BmpHeader& header) {
  Surface picture(header.width, header.height);
  for (std::size_t stored = 0; stored < std::size_t(header.height); ++stored) {
    const std::uint8_t* in = StoredRow(bytes, header, stored);
    Pixel* out = picture.pixels.data() + PictureRow(header, stored) * std::size_t(header.width);
    for (int x = 0; x < header.width; ++x, in += 3) {
      out[x] = Pixel(in[2]) << 16 | Pixel(in[1]) << 8 | Pixel(in[0]);
    }
  }
  return picture;
}

}  // namespace

Surface DecodeBmp(std::span<const std::uint8_t> bytes, std::string_view name_utf8) {
  const BmpHeader header = ReadBmpHeader(bytes, name_utf8);
  switch (header.layout) {
    case Layout::kIndexed:
      return ThroughPalette(UnpackIndices(bytes, header), header, name_utf8);
    case Layout::kRunLength8:
    case Layout::kRunLength4:
      return ThroughPalette(RunLengthDecoder(bytes, header, name_utf8).Decode(), header, name_utf8);
    case Layout::kMasked:
      return UnpackMasked(bytes, header);
    case Layout::kBlueGreenRed:
      return UnpackBlueGreenRed(bytes, header);
  }
  ThrowPictureError(name_utf8, Tr("its pixel layout is unknown"));
}

}  // namespace kiv::handheld
