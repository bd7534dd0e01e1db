/*
 * Checks DecodeBmp and LoadBmp with three kinds of input. Pictures encoded by tools::EncodeBmp
 * must come back pixel for pixel, and files put together byte by byte with Info and Core must give
 * pixels written out by hand, which would reveal a mistake that encoder and decoder share. Damaged
 * files must raise PictureError with the file's name and the reason in its message. The helpers
 * feed one another: Colours supplies TestPicture, ValidFile encodes that picture, and WithSize,
 * Patched and Cut then spoil the valid bytes. The last tests throw random damage at the decoder
 * and read real files from a temporary folder.
 */
#include "handheld/bmp_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "scenario_harness.h"
#include "tools/bmp_writer.h"

namespace kiv::handheld {
namespace {

using tools::BmpCompression;
using tools::BmpOptions;

// The span points into the string and copies nothing, so the string must outlive it. Passing a
// temporary is fine inside a call to DecodeBmp, because the temporary lives until the end of the
// whole expression.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A 5-bit or 6-bit channel value widened by repeating its bits: the colours a 16-bit file can
// hold exactly.
std::uint32_t Widened(std::uint32_t value, int bits) {
  // Widening 5-bit 16 takes shifts 3 and -2: 16 << 3 is 128 and 16 >> 2 is 4, together 132.
  // Six-bit 32 takes shifts 2 and -4: 128 and 2, together 130. The literal 16-bit files further
  // down expect the same numbers.
  std::uint32_t widened = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) {
    // C++ leaves a negative shift count undefined, so the last step, which keeps just the top bits
    // of the value, is turned into a right shift.
    widened |= shift >= 0 ? value << shift : value >> -shift;
  }
  return widened & 0xFF;
}

// The colours a picture of one kind is drawn from: as many as its palette can hold, or
// colours a 16-bit layout holds exactly, or any colours at all. Pure white and black come
// first, since a mask depends on them surviving exactly.
std::vector<Pixel> Colours(const BmpOptions& options) {
  // At 1 bit per pixel these two are the whole palette, since the count is then 2 and the loop
  // below does not run.
  std::vector<Pixel> colours = {0xFFFFFF, 0x000000};
  const int bits = options.bits_per_pixel;
  // The palette depths get a full palette: 2, 16 or 256 colours. The depths without a palette get
  // 97, enough to fill rows with varied values.
  const std::size_t count = bits <= 8 ? std::size_t(1) << bits : 97;
  // Seeding with the bit depth makes the result repeatable: two calls with the same options return
  // the same colours, so a failing picture can be reproduced.
  std::mt19937 random(bits);
  while (colours.size() < count) {
    Pixel colour = random() & 0xFFFFFF;
    // A 16-bit file cannot hold an arbitrary 24-bit colour, and an exact comparison would fail on
    // the rounding. The random colour is therefore replaced by one built from 5-bit or 6-bit
    // channels widened as the decoder is expected to widen them.
    if (bits == 16) {
      const int green_bits = options.green_six_bits ? 6 : 5;
      colour = Widened(random() % 32, 5) << 16 |
               Widened(random() % (1u << green_bits), green_bits) << 8 | Widened(random() % 32, 5);
    }
    // Colours are kept distinct so that a wrong palette index shows up as a wrong pixel. A
    // duplicate is dropped and the loop draws again, which ends because each depth offers at least
    // as many colours as are asked for.
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
      colours.push_back(colour);
    }
  }
  return colours;
}

// A picture with long runs, alternating pairs and stretches of distinct colours, different
// in every row, so run-length encoding uses all its modes and a flipped or shifted row shows.
std::vector<Pixel> TestPicture(int width, int height, const std::vector<Pixel>& colours) {
  // Pixels are appended top row first, the order in which Surface is compared, whatever order the
  // file stores its rows in.
  std::vector<Pixel> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::size_t index;
      // The row number picks the pattern and also shifts the index, so neighbouring rows differ.
      // In a row of 13, case 0 gives 6 pixels of one index and 7 of the next, and case 1
      // alternates two indices, which suits the two-value runs of 4-bit run-length encoding.
      switch (y % 4) {
        case 0:
          index = x < width / 2 ? y : y + 1;
          break;
        case 1:
          index = y + x % 2;
          break;
        case 2:
          index = x + y;
          break;
        default:
          // Groups of three equal pixels, 7 indices apart. With 16 colours, row 3 starts 3, 3, 3,
          // 10, 10, 10, and then 17 wraps round to 1.
          index = (x / 3) * 7 + y;
      }
      // The remainder keeps the index inside small palettes; with two colours the patterns shrink
      // to black and white but still change along the row.
      pixels.push_back(colours[index % colours.size()]);
    }
  }
  return pixels;
}

struct Kind {
  const char* name;
  BmpOptions options;
  // GoogleTest finds this function by argument-dependent lookup and prints the name in failure
  // messages; without it the parameter would appear as a dump of its raw bytes.
  friend void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
};

class BmpKinds : public ::testing::TestWithParam<Kind> {};

// The expected pixels are the same for both row orders, because top_down changes how the file is
// laid out and not the picture it shows.
TEST_P(BmpKinds, ReadBackExactly) {
  for (const bool top_down : {false, true}) {
    // The sizes reach different edges. A row of 13 pixels ends inside a byte at 1 and 4 bits, and
    // at 24 bits its 39 bytes need one of padding. A row of 300 is longer than the 255 pixels a
    // single run-length code can count. A 1 x 1 picture is the smallest there is.
    for (const auto& [width, height] : {std::pair{13, 7}, std::pair{300, 5}, std::pair{1, 1}}) {
      BmpOptions options = GetParam().options;
      options.top_down = top_down;
      const std::vector<Pixel> pixels = TestPicture(width, height, Colours(options));
      const Surface picture =
          DecodeBmp(Bytes(tools::EncodeBmp(width, height, pixels, options)), "kind.bmp");
      // The size is asserted before the pixels are compared, so a wrong size ends the test with a
      // short message instead of a long list of differing pixels.
      ASSERT_EQ(picture.width, width);
      ASSERT_EQ(picture.height, height);
      EXPECT_EQ(picture.pixels, pixels)
          << (top_down ? "top-down " : "bottom-up ") << width << " x " << height;
    }
  }
}

// The lambda turns the name of each kind into the last part of the test's name. GoogleTest wants
// such names unique within the suite and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpKinds,
    ::testing::Values(
        Kind{"Bits1", {.bits_per_pixel = 1}}, Kind{"Bits4", {.bits_per_pixel = 4}},
        Kind{"Bits8", {.bits_per_pixel = 8}},
        Kind{"Rle4", {.bits_per_pixel = 4, .compression = BmpCompression::kRle4}},
        Kind{"Rle8", {.bits_per_pixel = 8, .compression = BmpCompression::kRle8}},
        Kind{"Bits16Plain555", {.bits_per_pixel = 16}},
        Kind{"Bits16Masks555", {.bits_per_pixel = 16, .compression = BmpCompression::kBitfields}},
        Kind{"Bits16Masks565",
             {.bits_per_pixel = 16,
              .compression = BmpCompression::kBitfields,
              .green_six_bits = true}},
        Kind{"Bits24", {.bits_per_pixel = 24}}, Kind{"Bits32", {.bits_per_pixel = 32}},
        Kind{"Bits32Masks", {.bits_per_pixel = 32, .compression = BmpCompression::kBitfields}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- tiny files written by hand: literal bytes in, literal pixels out ---

using namespace std::string_literals;

// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
std::string Le16(std::uint32_t value) {
  return {char(value & 0xFF), char((value >> 8) & 0xFF)};
}

// The low half goes first, so 0x12345678 becomes 78 56 34 12.
std::string Le32(std::uint32_t value) {
  return Le16(value & 0xFFFF) + Le16(value >> 16);
}

// The parts of a file with a 40-byte information header, or a longer one whose bytes past the
// first 40 are `header_tail` and zeros. `between` follows the header (channel masks, a
// palette); the pixel data begin right after it unless `offset` says otherwise.
struct InfoParts {
  std::int32_t width = 1;
  // A negative height marks a file whose rows are stored top down.
  std::int32_t height = 1;
  std::uint32_t bits = 24;
  // The cases below use 0 for plain pixels, 1 and 2 for run-length encoding at 8 and 4 bits, 3 for
  // channel masks and 6 for masks with alpha. The values 4 and 5, JPEG and PNG, appear in files
  // that must be refused.
  std::uint32_t compression = 0;
  // Zero stands for the full palette of the bit depth, 16 entries at 4 bits and 256 at 8.
  std::uint32_t colours_used = 0;
  std::string between = {};
  std::string pixels = {};
  std::uint32_t header_size = 40;
  std::string header_tail = {};
  // Any negative value asks Info to work the offset out. The type is 64 bits wide so that this
  // marker cannot collide with a 32-bit offset.
  std::int64_t offset = -1;
  std::uint32_t planes = 1;
};

// Joins the 14-byte file header, the information header, `between` and the pixels. The sizes
// written follow from the parts, so a test that wants a false one must set it in InfoParts or
// patch the finished bytes.
std::string Info(const InfoParts& parts) {
  std::string header = Le32(parts.header_size) + Le32(std::uint32_t(parts.width)) +
                       Le32(std::uint32_t(parts.height)) + Le16(parts.planes) + Le16(parts.bits) +
                       Le32(parts.compression) + Le32(std::uint32_t(parts.pixels.size())) +
                       Le32(2835) + Le32(2835) + Le32(parts.colours_used) + Le32(0);
  header += parts.header_tail;
  // The fields above fill exactly 40 bytes. A longer header is filled up with zeros after its
  // tail, while a tail given without raising header_size would be cut off again here.
  header.resize(parts.header_size, '\0');
  // With three channel masks after a 40-byte header this gives 14 + 40 + 12 = 66, the figure
  // expected in the message for pixels that begin inside the masks.
  const std::size_t offset =
      parts.offset >= 0 ? std::size_t(parts.offset) : 14 + header.size() + parts.between.size();
  const std::string body = header + parts.between + parts.pixels;
  return "BM" + Le32(std::uint32_t(14 + body.size())) + Le32(0) + Le32(std::uint32_t(offset)) +
         body;
}

// A file with the 12-byte OS/2 1.x header: 16-bit sizes, the palette as blue-green-red triples.
std::string Core(std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                 const std::string& palette, const std::string& pixels) {
  // Width and height take 16 bits each, so 65535 is the largest size this header can state, and
  // there is no field for compression or a colour count.
  const std::string body =
      Le32(12) + Le16(width) + Le16(height) + Le16(1) + Le16(bits) + palette + pixels;
  return "BM" + Le32(std::uint32_t(14 + body.size())) + Le32(0) +
         Le32(std::uint32_t(14 + 12 + palette.size())) + body;
}

// Palette entries: blue, green, red, unused.
const std::string kWhiteEntry = "\xFF\xFF\xFF\0"s;
// The s suffix keeps the zero bytes; as a plain C string this entry would be empty. Strings at
// namespace scope are built in the order they are defined in a file, so kFourColours, which joins
// four of these, must stay below them.
const std::string kBlackEntry = "\0\0\0\0"s;
const std::string kRedEntry = "\0\0\xFF\0"s;
const std::string kGreenEntry = "\0\xFF\0\0"s;
const std::string kBlueEntry = "\xFF\0\0\0"s;
// A pixel is 0xRRGGBB while a palette entry starts with blue, so the bytes 00 00 FF 00 of the red
// entry must decode to 0xFF0000.
constexpr Pixel kW = 0xFFFFFF, kK = 0x000000, kR = 0xFF0000, kG = 0x00FF00, kB = 0x0000FF;

// Sixteen greys, entry i being 0x0i0i0i.
std::string SixteenGreys() {
  std::string palette;
  // Braces build the string from a list of characters, which gives exactly four bytes per entry
  // even where they are zero. Entry 9 becomes 0x090909, as the 4-bit picture below expects.
  for (char i = 0; i < 16; ++i) palette += std::string{i, i, i, 0};
  return palette;
}

// One complete file and the picture it must give. The expected pixels are written out by hand and
// do not come from the encoder.
struct LiteralFile {
  const char* name;
  std::string bytes;
  int width;
  int height;
  std::vector<Pixel> pixels;  // top row first
  friend void PrintTo(const LiteralFile& file, std::ostream* out) { *out << file.name; }
};

class BmpLiteralFiles : public ::testing::TestWithParam<LiteralFile> {};

// The bytes belong to the test parameter, which outlives the test body, so the view handed to the
// decoder stays valid.
TEST_P(BmpLiteralFiles, DecodeToTheirPixels) {
  const Surface picture = DecodeBmp(Bytes(GetParam().bytes), "literal.bmp");
  ASSERT_EQ(picture.width, GetParam().width);
  ASSERT_EQ(picture.height, GetParam().height);
  EXPECT_EQ(picture.pixels, GetParam().pixels);
}

// Channels narrower than 8 bits are widened by repeating their bits, wider ones lose their low
// bits. In the 4-4-4 file the first pixel is 0x0F08: red F becomes FF and blue 8 becomes 88. In
// the 10-bit file the pixel is 0x3FF80001, whose channels 0x3FF, 0x200 and 0x001 become FF, 80 and
// 00.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BmpLiteralFiles,
    ::testing::Values(
        // Rows bottom up, 1 byte of bits padded to 4: the bottom row is 101, the top 011.
        LiteralFile{"Core1Bit",
                    Core(3, 2, 1, "\0\0\xFF\xFF\0\0"s, "\xA0\0\0\0\x60\0\0\0"s),
                    3,
                    2,
                    {kR, kB, kB, kB, kR, kB}},
        LiteralFile{"Core24Bit",
                    Core(2, 1, 24, "", "\x01\x02\x03\x04\x05\x06\0\0"s),
                    2,
                    1,
                    {0x030201, 0x060504}},
        // Nine pixels cross into a second byte; the palette is as long as the header says.
        LiteralFile{"Info1BitAcrossBytes",
                    Info({.width = 9,
                          .bits = 1,
                          .colours_used = 2,
                          .between = kBlackEntry + kWhiteEntry,
                          .pixels = "\x81\x80\0\0"s}),
                    9,
                    1,
                    {kW, kK, kK, kK, kK, kK, kK, kW, kW}},
        // No colour count: the palette has all 16, and index 15 is its last.
        LiteralFile{
            "Info4BitAllColours",
            Info({.width = 3, .bits = 4, .between = SixteenGreys(), .pixels = "\xF0\x90\0\0"s}),
            3,
            1,
            {0x0F0F0F, 0x000000, 0x090909}},
        LiteralFile{"Info8BitTopDown",
                    Info({.width = 2,
                          .height = -2,
                          .bits = 8,
                          .colours_used = 3,
                          .between = kRedEntry + kGreenEntry + kBlueEntry,
                          .pixels = "\x00\x01\0\0\x02\x02\0\0"s}),
                    2,
                    2,
                    {kR, kG, kB, kB}},
        // The palette of a 52-byte header begins after it, at byte 66.
        LiteralFile{"V2Header8Bit",
                    Info({.bits = 8,
                          .colours_used = 1,
                          .between = "\x10\x20\x30\0"s,
                          .pixels = "\0\0\0\0"s,
                          .header_size = 52}),
                    1,
                    1,
                    {0x302010}},
        // Four bytes between the header and the pixels that a reader must skip.
        LiteralFile{"PixelsWhereTheOffsetSays",
                    Info({.between = "\xEE\xEE\xEE\xEE"s, .pixels = "\x10\x20\x30\0"s}),
                    1,
                    1,
                    {0x302010}},
        // Bottom row: a run of 2, end of row. Middle: 3 as they are (and a pad byte), end of
        // row. Top: a jump to x 1, a run of 1, the end. Skipped pixels are colour 0.
        LiteralFile{"Rle8EveryCode",
                    Info({.width = 4,
                          .height = 3,
                          .bits = 8,
                          .compression = 1,
                          .colours_used = 3,
                          .between = kWhiteEntry + kRedEntry + kBlueEntry,
                          .pixels = "\x02\x01\x00\x00"
                                    "\x00\x03\x02\x01\x02\x00\x00\x00"
                                    "\x00\x02\x01\x00\x01\x02\x00\x01"s}),
                    4,
                    3,
                    {kW, kB, kW, kW, kB, kR, kB, kW, kR, kR, kW, kW}},
        // Bottom row: a run of 5 alternating 1 and 2, end of row. Top: 5 indices as they are
        // in 3 bytes and a pad byte, the end.
        LiteralFile{"Rle4EveryCode",
                    Info({.width = 5,
                          .height = 2,
                          .bits = 4,
                          .compression = 2,
                          .colours_used = 3,
                          .between = kWhiteEntry + kRedEntry + kBlueEntry,
                          .pixels = "\x05\x12\x00\x00"
                                    "\x00\x05\x21\x21\x20\x00\x00\x01"s}),
                    5,
                    2,
                    {kB, kR, kB, kR, kB, kR, kB, kR, kB, kR}},
        // Bottom row: 1 pixel, end of row. Top row: a run of 3 in a row of 2 loses its third
        // pixel rather than spilling onto the row below; a jump past the picture and the run
        // after it are dropped.
        LiteralFile{"Rle8RunsPastTheRowAreDropped",
                    Info({.width = 2,
                          .height = 2,
                          .bits = 8,
                          .compression = 1,
                          .colours_used = 3,
                          .between = kWhiteEntry + kRedEntry + kBlueEntry,
                          .pixels = "\x01\x02\x00\x00\x03\x01\x00\x02\x05\x05\x04\x01\x00\x01"s}),
                    2,
                    2,
                    {kR, kR, kB, kW}},
        // 5-5-5: 31 is 255, 16 is 132, 1 is 8, and the top bit is not a colour.
        LiteralFile{"Bits16Default555",
                    Info({.width = 4, .bits = 16, .pixels = "\x00\x7C\x00\x40\x01\x00\xFF\xFF"s}),
                    4,
                    1,
                    {0xFF0000, 0x840000, 0x000008, 0xFFFFFF}},
        // 5-6-5 masks after the 40-byte header: 6-bit 63 is 255 and 32 is 130.
        LiteralFile{"Bits16Masks565",
                    Info({.width = 3,
                          .bits = 16,
                          .compression = 3,
                          .between = "\x00\xF8\0\0\xE0\x07\0\0\x1F\0\0\0"s,
                          .pixels = "\xE0\x07\x00\x04\x1F\xF8\0\0"s}),
                    3,
                    1,
                    {0x00FF00, 0x008200, 0xFF00FF}},
        // 4-4-4 masks inside a 56-byte header, which adds an alpha mask, ignored.
        LiteralFile{"Bits16Masks444InV3Header",
                    Info({.width = 2,
                          .bits = 16,
                          .compression = 3,
                          .pixels = "\x08\x0F\xF0\xF0"s,
                          .header_size = 56,
                          .header_tail = "\x00\x0F\0\0\xF0\0\0\0\x0F\0\0\0\0\xF0\0\0"s}),
                    2,
                    1,
                    {0xFF0088, 0x00FF00}},
        // Masks with alpha: four masks after the 40-byte header.
        LiteralFile{"Bits16AlphaMasks",
                    Info({.bits = 16,
                          .compression = 6,
                          .between = "\x00\x7C\0\0\xE0\x03\0\0\x1F\0\0\0\x00\x80\0\0"s,
                          .pixels = "\xE0\x83\0\0"s}),
                    1,
                    1,
                    {0x00FF00}},
        LiteralFile{"Bits24RowsPadded",
                    Info({.height = 2, .pixels = "\x01\x02\x03\0\x04\x05\x06\0"s}),
                    1,
                    2,
                    {0x060504, 0x030201}},
        LiteralFile{"Bits32PlainIgnoresTheFourthByte",
                    Info({.width = 2, .bits = 32, .pixels = "\x01\x02\x03\xFF\x04\x05\x06\x00"s}),
                    2,
                    1,
                    {0x030201, 0x060504}},
        LiteralFile{"Bits32MasksRedFirst",
                    Info({.bits = 32,
                          .compression = 3,
                          .between = "\xFF\0\0\0\0\xFF\0\0\0\0\xFF\0"s,
                          .pixels = "\x11\x22\x33\x00"s}),
                    1,
                    1,
                    {0x112233}},
        // 10-bit channels keep their top 8 bits: 0x3FF, 0x200 and 0x001.
        LiteralFile{"Bits32Masks101010",
                    Info({.bits = 32,
                          .compression = 3,
                          .between = "\x00\x00\xF0\x3F\x00\xFC\x0F\x00\xFF\x03\x00\x00"s,
                          .pixels = "\x01\x00\xF8\x3F"s}),
                    1,
                    1,
                    {0xFF8000}},
        // Masks inside a 108-byte header, red in the lowest byte.
        LiteralFile{"V4HeaderMasks",
                    Info({.bits = 32,
                          .compression = 3,
                          .pixels = "\x01\x02\x03\x04"s,
                          .header_size = 108,
                          .header_tail = "\xFF\0\0\0\0\xFF\0\0\0\0\xFF\0\0\0\0\xFF"s}),
                    1,
                    1,
                    {0x010203}},
        // The mask fields of a 124-byte header mean nothing without the masks compression.
        LiteralFile{"V5HeaderPlain24",
                    Info({.pixels = "\x01\x02\x03\0"s,
                          .header_size = 124,
                          .header_tail = "\xFF\0\0\0\0\xFF\0\0\0\0\xFF\0"s}),
                    1,
                    1,
                    {0x030201}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- files that are no readable picture ---

std::string ValidFile(const BmpOptions& options = {}) {
  // With the default options a row is 39 bytes padded to 40, so the file has 54 bytes of headers
  // and 280 of pixels. The cases below start from these bytes and spoil one thing.
  return tools::EncodeBmp(13, 7, TestPicture(13, 7, Colours(options)), options);
}

// Overwrites four bytes in place, low byte first. The string must already reach past at + 3, since
// nothing here checks or extends it.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

// A separate 16-bit form is needed because the fields lie close together: four bytes written at
// the bit depth, offset 28, would also overwrite the first half of the compression at offset 30.
void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 2; ++i) bytes[at + i] = char(value >> (8 * i));
}

// Changes just the claimed size, at offsets 18 and 22, and leaves the pixel data of a 13 x 7
// picture. A negative number keeps its bit pattern through the cast, so the decoder sees it as
// negative.
std::string WithSize(std::int32_t width, std::int32_t height, const BmpOptions& options = {}) {
  std::string bytes = ValidFile(options);
  Put32(bytes, 18, std::uint32_t(width));
  Put32(bytes, 22, std::uint32_t(height));
  return bytes;
}

struct BadFile {
  const char* name;
  std::string bytes;
  const char* reason;  // a part of the message that tells what is wrong
  friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }
};

class BmpBadFiles : public ::testing::TestWithParam<BadFile> {};

// The name holds Japanese characters, so the test also requires that UTF-8 passes into the message
// unchanged and in quotes.
TEST_P(BmpBadFiles, FailNamingTheFile) {
  try {
    DecodeBmp(Bytes(GetParam().bytes), "絵/bad.bmp");
    // Reached when nothing was thrown. An exception of another type is not caught below, and
    // GoogleTest then reports it as a failure too.
    FAIL() << "decoded";
  } catch (const PictureError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("\"絵/bad.bmp\""), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
}

// Drops bytes from the end while the size fields in the header keep their old values. `dropped`
// must not exceed the length, or the unsigned subtraction wraps round and resize throws.
std::string Cut(std::string bytes, std::size_t dropped) {
  bytes.resize(bytes.size() - dropped);
  return bytes;
}

// Replaces one header field of a valid file. The offsets used are 10 for the start of the pixels,
// 14 for the header size, 28 for the bit depth, which needs `sixteen`, and 30 for the compression.
std::string Patched(std::size_t at, std::uint32_t value, bool sixteen = false,
                    const BmpOptions& options = {}) {
  std::string bytes = ValidFile(options);
  sixteen ? Put16(bytes, at, value) : Put32(bytes, at, value);
  return bytes;
}

// An RLE8 picture of two colours whose first run names colour 200.
std::string RunOutsideThePalette() {
  const BmpOptions options{.bits_per_pixel = 8, .compression = BmpCompression::kRle8};
  // The eight pixels share one colour, so the palette has a single entry, as the expected message
  // says. The first code is then a run: a count byte followed by the index.
  std::string bytes = tools::EncodeBmp(4, 2, std::vector<Pixel>(8, 0x123456), options);
  // Two of the four offset bytes are enough, since headers and a full palette of 256 entries end
  // at 14 + 40 + 1024 = 1078. The casts stop a byte of 128 or more from being widened as a
  // negative number.
  const std::size_t data = std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8;
  bytes[data + 1] = char(200);
  return bytes;
}

// A claimed size must be refused before memory is set aside for it. Plain pixels can be checked
// against the file's length: 1000 x 1000 would need 3,000,000 bytes, far more than there are.
// Run-length data cannot, since a few bytes may stand for many pixels, so the limit on the size
// has to hold by itself. The most negative height must be turned positive in a type wider than 32
// bits, as 2147483648 does not fit a signed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpBadFiles,
    ::testing::Values(
        BadFile{"Empty", "", "no BMP file"},
        BadFile{"NoSignature", "GIF89a" + std::string(100, '\0'), "no BMP file"},
        BadFile{"HeaderCut", ValidFile().substr(0, 30), "header is cut short"},
        BadFile{"SignatureOnly", "BM", "header is cut short"},
        BadFile{"HugeBothWays", WithSize(30000, 30000), "claims 30000 x 30000"},
        BadFile{"HugeTopDown", WithSize(20000, -20000), "claims 20000 x 20000"},
        BadFile{"MostNegativeHeight", WithSize(10, INT32_MIN), "claims 10 x 2147483648"},
        BadFile{"TooWide", WithSize(16385, 1), "claims 16385 x 1"},
        BadFile{"TooManyInAll", WithSize(4096, 4096), "claims 4096 x 4096"},
        BadFile{"HugeRunLength",
                WithSize(50000, 50000, {.bits_per_pixel = 8, .compression = BmpCompression::kRle8}),
                "claims 50000 x 50000"},
        BadFile{"MorePixelsThanTheFileHolds", WithSize(1000, 1000), "cut short"},
        BadFile{"PixelsCut", Cut(ValidFile(), 3), "cut short"},
        BadFile{"PalettePixelsCut", Cut(ValidFile({.bits_per_pixel = 8}), 20), "cut short"},
        BadFile{"ZeroWidth", WithSize(0, 7), "gives it 0 x 7"},
        BadFile{"NegativeWidth", WithSize(-13, 7), "gives it -13 x 7"},
        BadFile{"ZeroHeight", WithSize(13, 0), "gives it 13 x 0"},
        BadFile{"SevenBits", Patched(28, 7, true), "7 bits per pixel"},
        BadFile{"Rle8AtFourBits", Patched(30, 1, false, {.bits_per_pixel = 4}), "compression 1"},
        BadFile{"EmbeddedJpeg", Patched(30, 4), "compression 4"},
        BadFile{"UnknownHeaderSize", Patched(14, 20), "header of 20 bytes"},
        BadFile{"PixelsPastTheEnd", Patched(10, 100000), "cut short"},
        BadFile{"RunLengthCut",
                Cut(ValidFile({.bits_per_pixel = 8, .compression = BmpCompression::kRle8}), 10),
                "no readable BMP"},
        BadFile{"RunOutsideThePalette", RunOutsideThePalette(), "colour 200 of a palette of 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Hand-written files that break one rule each.
const std::string kFourColours = kWhiteEntry + kRedEntry + kGreenEntry + kBlueEntry;

// Wraps codes in a picture of 2 x 1 with four colours, so indices 0 to 3 are valid and 4 is the
// first outside. The codes 0 4 1 promise a stretch of four indices and bring one; 0 2 1 is a jump
// without its second distance.
std::string Rle8(const std::string& codes) {
  return Info({.width = 2,
               .bits = 8,
               .compression = 1,
               .colours_used = 4,
               .between = kFourColours,
               .pixels = codes});
}

// This second set for the same fixture needs its own prefix, as GoogleTest tells instantiations
// apart by it. Some cases depend on the order of the decoder's checks: compression 3 means channel
// masks after a 40-byte header, but in a 64-byte header it must be reported as an OS/2
// compression, so the header size has to be looked at first.
INSTANTIATE_TEST_SUITE_P(
    HandMade, BmpBadFiles,
    ::testing::Values(
        BadFile{"TwoPlanes", Info({.pixels = "\1\2\3\0"s, .planes = 2}), "2 colour planes"},
        BadFile{"NoPlanes", Info({.pixels = "\1\2\3\0"s, .planes = 0}), "0 colour planes"},
        BadFile{"TwoBits", Info({.bits = 2, .between = kFourColours, .pixels = "\0\0\0\0"s}),
                "2 bits per pixel"},
        BadFile{"NoBits", Info({.bits = 0, .pixels = "\0\0\0\0"s}), "0 bits per pixel"},
        BadFile{"EmbeddedPng", Info({.bits = 0, .compression = 5, .pixels = "\x89PNG"s}),
                "compression 5 (a PNG picture inside the BMP) is not supported"},
        BadFile{"MasksAt24Bits",
                Info({.compression = 3, .between = std::string(12, '\xFF'), .pixels = "\1\2\3\0"s}),
                "compression 3 (channel masks) needs 16 or 32 bits per pixel, not 24"},
        BadFile{"Rle4AtEightBits",
                Info({.bits = 8,
                      .compression = 2,
                      .colours_used = 1,
                      .between = kWhiteEntry,
                      .pixels = "\0\1"s}),
                "compression 2 (4-bit run-length encoding) needs 4 bits"},
        BadFile{"Os2Huffman",
                Info({.bits = 1,
                      .compression = 3,
                      .between = kWhiteEntry + kBlackEntry,
                      .pixels = "\0\0\0\0"s,
                      .header_size = 64}),
                "compression 3 (an OS/2 compression) is not supported"},
        BadFile{"MasksCut", Info({.bits = 16, .compression = 3, .between = "\0\xF8\0\0"s}),
                "header is cut short"},
        BadFile{"MaskWithAHole",
                Info({.bits = 16,
                      .compression = 3,
                      .between = "\xF0\xF0\0\0\0\0\0\0\x0F\0\0\0"s,
                      .pixels = "\0\0\0\0"s}),
                "red channel mask 0x0000F0F0 is not one run of bits"},
        BadFile{"HeaderLongerThanTheFile", Patched(14, 0xFFFFFFF0), "header is cut short"},
        BadFile{"PixelsInsideTheHeader", Info({.pixels = "\1\2\3\0"s, .offset = 20}),
                "begin at byte 20, inside its header of 54 bytes"},
        BadFile{"PixelsInsideTheMasks",
                Info({.bits = 16,
                      .compression = 3,
                      .between = "\x00\x7C\0\0\xE0\x03\0\0\x1F\0\0\0"s,
                      .pixels = "\0\0\0\0"s,
                      .offset = 54}),
                "begin at byte 54, inside its header of 66 bytes"},
        BadFile{"PixelsPastFourGigabytes", Patched(10, 0xFFFFFFFF), "cut short"},
        BadFile{"CoreTooWide", Core(65535, 1, 24, "", std::string(200, '\0')),
                "claims 65535 x 1 pixels"},
        BadFile{"LastRowCut", Info({.height = 2, .pixels = "\1\2\3\0\4\5"s}),
                "ends inside its pixel data"},
        BadFile{"IndexPastThePalette",
                Info({.bits = 8,
                      .colours_used = 2,
                      .between = kWhiteEntry + kBlackEntry,
                      .pixels = "\5\0\0\0"s}),
                "colour 5 of a palette of 2"},
        BadFile{"Index4BitsPastThePalette",
                Info({.bits = 4,
                      .colours_used = 2,
                      .between = kWhiteEntry + kBlackEntry,
                      .pixels = "\x20\0\0\0"s}),
                "colour 2 of a palette of 2"},
        // A palette of 256 colours the file ends after 3 of (the pixel bytes count as one).
        BadFile{"PaletteCutByTheFileEnd",
                Info({.bits = 8, .between = kWhiteEntry + kBlackEntry, .pixels = "\5\0\0\0"s}),
                "colour 5 of a palette of 3"},
        BadFile{"RleStretchCut", Rle8("\0\4\1"s), "ends inside its run-length encoded pixels"},
        BadFile{"RleJumpCut", Rle8("\0\2\1"s), "ends inside its run-length encoded pixels"},
        BadFile{"RleWithoutEndMark", Rle8("\2\1\0\0"s),
                "ends inside its run-length encoded pixels"},
        BadFile{"RleIndexPastThePalette", Rle8("\2\4\0\1"s), "colour 4 of a palette of 4"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cut and scrambled copies of valid files decode or fail cleanly, never crash or read past
// their bytes (the sanitizer build watches the second).
TEST(BmpLoader, SurvivesCutAndScrambledFiles) {
  // One entry for each different way of reading pixels: packed bits, both run-length encodings,
  // whole-byte indices, masks at 16 and 32 bits, and plain 24-bit rows stored top down.
  const std::vector<BmpOptions> kinds = {
      {.bits_per_pixel = 1},
      {.bits_per_pixel = 4, .compression = BmpCompression::kRle4},
      {.bits_per_pixel = 8, .compression = BmpCompression::kRle8},
      {.bits_per_pixel = 8},
      {.bits_per_pixel = 16, .compression = BmpCompression::kBitfields, .green_six_bits = true},
      {.bits_per_pixel = 24, .top_down = true},
      {.bits_per_pixel = 32, .compression = BmpCompression::kBitfields},
  };
  // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 random(5);
  int decoded = 0, failed = 0;
  // Both outcomes are accepted and counted. Another type of exception leaves the lambda and fails
  // the test.
  const auto attempt = [&](const std::string& bytes) {
    try {
      const Surface picture = DecodeBmp(Bytes(bytes), "fuzz.bmp");
      // Whatever the damage did to the header, a picture that is returned must have as many pixels
      // as its width and height promise, since code that draws it would index by them.
      EXPECT_EQ(picture.pixels.size(), std::size_t(picture.width) * std::size_t(picture.height));
      ++decoded;
    } catch (const PictureError& error) {
      EXPECT_NE(std::string(error.what()).find("fuzz.bmp"), std::string::npos);
      ++failed;
    }
  };
  for (const BmpOptions& kind : kinds) {
    const std::string valid = ValidFile(kind);
    // Tries each shorter length from the empty file to one byte missing, so the end falls once
    // inside every header field, palette entry and row.
    for (std::size_t length = 0; length < valid.size(); ++length) attempt(valid.substr(0, length));
    for (int round = 0; round < 300; ++round) {
      std::string bytes = valid;
      const int changes = 1 + int(random() % 8);
      // Two changes may hit the same byte, or write the value it already had, so some copies stay
      // readable.
      for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = char(random());
      attempt(bytes);
    }
  }
  for (int round = 0; round < 300; ++round) {
    // The signature is kept so that the noise gets past the first check and reaches the code that
    // reads the headers.
    std::string bytes = "BM";
    for (std::size_t i = random() % 400; i > 0; --i) bytes.push_back(char(random()));
    attempt(bytes);
  }
  // Without these two checks the test would also pass with a decoder that refuses everything or
  // one that accepts everything.
  EXPECT_GT(decoded, 0);
  EXPECT_GT(failed, 0);
}

TEST(BmpLoader, FilesThatCannotBeReadFailNamingTheFile) {
  testing::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "folder.bmp");
  folder.Write("empty.bmp", "");
  // Growing the file fills it with zeros, one byte past the limit. It has no BMP signature either,
  // so the expected reason shows that the length is checked before the content.
  std::filesystem::resize_file(folder.path() / "empty.bmp", kMaxPictureFileBytes + 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing.bmp", "no such file"},
      {"folder.bmp", "folder"},
      {"empty.bmp", "more than any picture"},
  };
  for (const auto& [name, reason] : cases) {
    try {
      // The second argument differs from the name on disk, to show that the message quotes the
      // name it was given and not the path.
      LoadBmp(folder.path() / name, "名前 " + name);
      // Unlike FAIL, this records the failure without leaving the function, so the remaining cases
      // still run.
      ADD_FAILURE() << name << " loaded";
    } catch (const PictureError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("\"名前 " + name + "\""), std::string::npos) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
  }
}

TEST(BmpLoader, LoadsAFileFromDisk) {
  testing::TempFolder folder;
  // Six different colours, so a swapped row, column or channel would show. Three pixels take 9
  // bytes, which also brings row padding into the file.
  const std::vector<Pixel> pixels = {0x102030, 0xFFFFFF, 0x000000, 0xAAAAAA, 0x555555, 0x010203};
  tools::WriteBmp(folder.path() / "small.bmp", 3, 2, pixels);
  const Surface picture = LoadBmp(folder.path() / "small.bmp", "small.bmp");
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, pixels);
}

}  // namespace
}  // namespace kiv::handheld
