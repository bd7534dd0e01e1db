#include "handheld/bmp_header.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "common/messages.h"
#include "handheld/bmp_loader.h"

namespace kiv::handheld {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, colours as RGB triples
constexpr std::size_t kInfoHeaderSize = 40;  // and every later header, which begins like it
// OS/2 2.x begins like the 40-byte header too, but its compressions 3 and 4 mean others.
constexpr std::size_t kOs2InfoHeaderSize = 64;
constexpr std::size_t kMasksOffset = kFileHeaderSize + kInfoHeaderSize;

enum : std::uint32_t {
  kBiRgb = 0,
  kBiRle8 = 1,
  kBiRle4 = 2,
  kBiBitfields = 3,
  kBiJpeg = 4,
  kBiPng = 5,
  kBiAlphaBitfields = 6,
};

std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8;
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// What a compression code means, in the words a paint program's save dialogue uses.
std::string_view CompressionName(std::uint32_t compression) {
  switch (compression) {
    case kBiRgb:
      return Tr("no compression");
    case kBiRle8:
      return Tr("8-bit run-length encoding");
    case kBiRle4:
      return Tr("4-bit run-length encoding");
    case kBiBitfields:
      return Tr("channel masks");
    case kBiJpeg:
      return Tr("a JPEG picture inside the BMP");
    case kBiPng:
      return Tr("a PNG picture inside the BMP");
    case kBiAlphaBitfields:
      return Tr("channel masks with alpha");
    case 11:
    case 12:
    case 13:
      return Tr("CMYK colours");
    default:
      return Tr("unknown to the monitor");
  }
}

// The fields of the information header that tell the layout, whichever kind it is.
struct Fields {
  std::size_t header_size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bits = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colours_used = 0;  // 0: as many as the bits can index
};

class HeaderReader {
 public:
  HeaderReader(std::span<const std::uint8_t> bytes, std::string_view name)
      : bytes_(bytes), name_(name) {}

  BmpHeader Read() {
    const Fields fields = ReadFields();
    BmpHeader header;
    CheckSize(fields, header);
    header.bits_per_pixel = int(fields.bits);
    header.layout = CheckLayout(fields);
    // Every mask and palette byte must be in the file before a pixel is looked at.
    std::size_t headers_end = kFileHeaderSize + fields.header_size;
    if (header.layout == BmpHeader::Layout::kMasked) {
      headers_end = std::max(headers_end, ReadMasks(fields, header));
    }
    if (header.layout != BmpHeader::Layout::kMasked &&
        header.layout != BmpHeader::Layout::kBlueGreenRed) {
      ReadPalette(fields, header);
    }
    CheckPixelData(headers_end, header);
    return header;
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { ThrowPictureError(name_, reason); }

  Fields ReadFields() const {
    if (bytes_.size() < 2 || bytes_[0] != 'B' || bytes_[1] != 'M') {
      Fail(std::string(Tr("it is no BMP file (its first bytes are not \"BM\")")));
    }
    if (bytes_.size() < kFileHeaderSize + 4) Fail(CutHeader());
    Fields fields;
    fields.header_size = Read32(bytes_, kFileHeaderSize);
    if (fields.header_size != kCoreHeaderSize && fields.header_size < kInfoHeaderSize) {
      Fail(TrFormat("its header of {1} bytes is of no BMP kind the monitor reads",
                    fields.header_size));
    }
    if (bytes_.size() - kFileHeaderSize < fields.header_size) Fail(CutHeader());
    if (fields.header_size == kCoreHeaderSize) {
      fields.width = Read16(bytes_, 18);
      fields.height = Read16(bytes_, 20);
      fields.planes = Read16(bytes_, 22);
      fields.bits = Read16(bytes_, 24);
    } else {
      fields.width = std::int32_t(Read32(bytes_, 18));
      fields.height = std::int32_t(Read32(bytes_, 22));
      fields.planes = Read16(bytes_, 26);
      fields.bits = Read16(bytes_, 28);
      fields.compression = Read32(bytes_, 30);
      fields.colours_used = Read32(bytes_, 46);
    }
    if (fields.planes != 1) {
      Fail(TrFormat("its header gives it {1} colour planes; a BMP picture has 1", fields.planes));
    }
    return fields;
  }

  std::string CutHeader() const {
    return TrFormat("its header is cut short (the file has only {1} bytes)", bytes_.size());
  }

  void CheckSize(const Fields& fields, BmpHeader& header) const {
    header.top_down = fields.height < 0;
    const std::int64_t height = header.top_down ? -fields.height : fields.height;
    const std::string size = TrFormat("{1} x {2} pixels", fields.width, height);
    if (fields.width <= 0 || height == 0) Fail(TrFormat("its header gives it {1}", size));
    // Both sides are below 2^32 here, so the product cannot overflow 64 bits.
    if (fields.width > kMaxPictureSide || height > kMaxPictureSide ||
        fields.width * height > kMaxPicturePixels) {
      Fail(
          TrFormat("its header claims {1}, more than the monitor draws (at most {2} pixels a "
                   "side and {3} in all)",
                   size, kMaxPictureSide, kMaxPicturePixels));
    }
    header.width = int(fields.width);
    header.height = int(height);
  }

  BmpHeader::Layout CheckLayout(const Fields& fields) const {
    const std::uint32_t compression = fields.compression;
    const bool os2_code = fields.header_size == kOs2InfoHeaderSize &&
                          (compression == kBiBitfields || compression == kBiJpeg);
    if (os2_code || (compression > kBiRle4 && compression != kBiBitfields &&
                     compression != kBiAlphaBitfields)) {
      Fail(TrFormat("its compression {1} ({2}) is not supported; save it as an uncompressed BMP",
                    compression,
                    os2_code ? Tr("an OS/2 compression") : CompressionName(compression)));
    }
    const std::uint32_t bits = fields.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
      Fail(TrFormat("it has {1} bits per pixel; the monitor reads 1, 4, 8, 16, 24 and 32", bits));
    }
    const auto mismatch = [&](std::string_view wanted) {
      Fail(TrFormat("its compression {1} ({2}) needs {3} bits per pixel, not {4}", compression,
                    CompressionName(compression), wanted, bits));
    };
    switch (compression) {
      case kBiRle8:
        if (bits != 8) mismatch("8");
        return BmpHeader::Layout::kRunLength8;
      case kBiRle4:
        if (bits != 4) mismatch("4");
        return BmpHeader::Layout::kRunLength4;
      case kBiBitfields:
      case kBiAlphaBitfields:
        if (bits != 16 && bits != 32) mismatch(Tr("16 or 32"));
        return BmpHeader::Layout::kMasked;
      default:
        if (bits <= 8) return BmpHeader::Layout::kIndexed;
        return bits == 24 ? BmpHeader::Layout::kBlueGreenRed : BmpHeader::Layout::kMasked;
    }
  }

  // Takes the channel masks from the file, right after the 40 bytes every later header
  // begins with (inside the longer headers, after the 40-byte one), or the defaults: 5-5-5
  // at 16 bits, blue, green, red and an unused byte at 32. Returns where the masks end.
  std::size_t ReadMasks(const Fields& fields, BmpHeader& header) const {
    std::array<std::uint32_t, 3> masks = {0x7C00, 0x03E0, 0x001F};
    if (fields.bits == 32) masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::size_t end = 0;
    if (fields.compression == kBiBitfields || fields.compression == kBiAlphaBitfields) {
      // The alpha mask of the second kind is only skipped: the screen has no transparency.
      end = kMasksOffset + (fields.compression == kBiAlphaBitfields ? 16 : 12);
      if (bytes_.size() < end) Fail(CutHeader());
      for (std::size_t i = 0; i < 3; ++i) masks[i] = Read32(bytes_, kMasksOffset + 4 * i);
    }
    static constexpr std::string_view kChannels[] = {
        TrMark("its red channel mask {1} is not one run of bits"),
        TrMark("its green channel mask {1} is not one run of bits"),
        TrMark("its blue channel mask {1} is not one run of bits")};
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint32_t mask = masks[i];
      ChannelMask& channel = header.masks[i];
      if (mask == 0) continue;
      channel.mask = mask;
      channel.shift = std::countr_zero(mask);
      channel.bits = std::popcount(mask);
      if (std::countl_zero(mask) + channel.shift + channel.bits != 32) {
        Fail(TrFormat(kChannels[i], Hex(mask)));
      }
    }
    return end;
  }

  // The palette follows the headers: as many colours as the header says, or as the bits can
  // index when it says none or more. Colours the file ends before are missing from the
  // palette, so a pixel naming one fails like any other colour the palette does not have.
  void ReadPalette(const Fields& fields, BmpHeader& header) const {
    const std::size_t most = std::size_t(1) << fields.bits;
    std::size_t count = fields.colours_used;
    if (count == 0 || count > most) count = most;
    const bool core = fields.header_size == kCoreHeaderSize;
    const std::size_t entry_size = core ? 3 : 4;  // blue, green, red (and a byte unused)
    const std::size_t start = kFileHeaderSize + fields.header_size;
    count = std::min(count, (bytes_.size() - start) / entry_size);
    header.palette.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = start + i * entry_size;
      header.palette.push_back(Pixel(bytes_[at + 2]) << 16 | Pixel(bytes_[at + 1]) << 8 |
                               Pixel(bytes_[at]));
    }
  }

  void CheckPixelData(std::size_t headers_end, BmpHeader& header) const {
    const std::uint32_t offset = Read32(bytes_, 10);
    if (offset < headers_end) {
      Fail(TrFormat("its pixel data would begin at byte {1}, inside its header of {2} bytes",
                    offset, headers_end));
    }
    if (offset >= bytes_.size()) {
      Fail(
          TrFormat("the file is cut short before its pixel data (they would begin at byte {1}, "
                   "the file has {2} bytes)",
                   offset, bytes_.size()));
    }
    header.data_offset = offset;
    if (header.layout == BmpHeader::Layout::kRunLength8 ||
        header.layout == BmpHeader::Layout::kRunLength4) {
      return;  // the length of the runs is known only by decoding them
    }
    // At most 16384 rows of 16384 * 4 bytes: far inside 64 bits.
    const std::uint64_t needed = std::uint64_t(header.RowBytes()) * std::uint64_t(header.height);
    const std::uint64_t held = bytes_.size() - offset;
    if (held < needed) {
      Fail(
          TrFormat("the file is cut short: it ends inside its pixel data (its {1} x {2} pixels "
                   "need {3} bytes from byte {4}, the file holds {5})",
                   header.width, header.height, needed, offset, held));
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::string_view name_;
};

}  // namespace

void ThrowPictureError(std::string_view name_utf8, std::string_view reason) {
  throw PictureError(TrFormat("The picture \"{1}\" cannot be loaded: {2}.", name_utf8, reason));
}

void CheckPictureFileSize(std::uintmax_t size, std::string_view name_utf8) {
  if (size > kMaxPictureFileBytes) {
    ThrowPictureError(
        name_utf8,
        TrFormat("the file has {1} bytes, more than any picture the monitor draws", size));
  }
}

BmpHeader ReadBmpHeader(std::span<const std::uint8_t> bytes, std::string_view name_utf8) {
  CheckPictureFileSize(bytes.size(), name_utf8);
  return HeaderReader(bytes, name_utf8).Read();
}

}  // namespace kiv::handheld
