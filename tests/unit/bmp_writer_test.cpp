/*
 * Checks the bytes EncodeBmp produces without going through a decoder. Header fields are read at
 * their offsets with Get32 and Get16, and pixel data are compared with literal bytes. The last
 * test covers requests that must be refused with std::invalid_argument.
 */
#include "tools/bmp_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kiv::tools {
namespace {

// Starts at the highest byte and shifts down to the lowest, as the file stores numbers low byte
// first. The cast keeps bytes of 128 and more from being widened as negative numbers.
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | std::uint8_t(bytes[at + i]);
  return value;
}

std::uint32_t Get16(const std::string& bytes, std::size_t at) {
  return std::uint8_t(bytes[at]) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8;
}

TEST(BmpWriter, WritesTheHeaderAndRowsInTheirOrder) {
  const std::vector<std::uint32_t> pixels = {0x010203, 0x040506, 0x070809,
                                             0x0A0B0C, 0x0D0E0F, 0x101112};
  for (const bool top_down : {false, true}) {
    const std::string bytes = EncodeBmp(3, 2, pixels, {.top_down = top_down});
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Get32(bytes, 2), bytes.size());
    EXPECT_EQ(Get32(bytes, 10), 54u);  // pixels right after the two headers
    EXPECT_EQ(Get32(bytes, 14), 40u);
    EXPECT_EQ(Get32(bytes, 18), 3u);
    // The field is read as unsigned, so the cast is needed to see the minus sign that marks rows
    // stored top down.
    EXPECT_EQ(std::int32_t(Get32(bytes, 22)), top_down ? -2 : 2);
    EXPECT_EQ(Get16(bytes, 26), 1u);
    EXPECT_EQ(Get16(bytes, 28), 24u);
    EXPECT_EQ(Get32(bytes, 30), 0u);
    EXPECT_EQ(Get32(bytes, 34), 24u);  // two rows of 9 bytes padded to 12
    // Each pixel is written blue first, so 0x010203 becomes 03 02 01. Bottom-up files begin with
    // the second row, hence 0C 0B 0A. The padding is added separately, because a plain literal
    // would end at its first zero byte.
    const std::string first_row =
        top_down ? "\x03\x02\x01\x06\x05\x04\x09\x08\x07" : "\x0C\x0B\x0A\x0F\x0E\x0D\x12\x11\x10";
    EXPECT_EQ(bytes.substr(54, 12), first_row + std::string(3, '\0'));
  }
}

// The run-length encodings use every mode a reader has to handle: runs of one value, at 4
// bits runs of two alternating values, absolute stretches padded to 16 bits, the end of a
// row and the end of the picture.
TEST(BmpWriter, RunLengthModes) {
  // Passing the palette fixes the order of its entries, so the indices listed below are the ones
  // that must appear in the file.
  const std::vector<std::uint32_t> palette = {0x000000, 0x111111, 0x222222, 0x333333,
                                              0x444444, 0x555555, 0x666666, 0x777777};
  const auto colours = [&](std::vector<int> indices) {
    std::vector<std::uint32_t> pixels;
    for (int index : indices) pixels.push_back(palette[index]);
    return pixels;
  };

  const std::string rle8 =
      EncodeBmp(9, 1, colours({0, 0, 0, 0, 1, 2, 3, 4, 4}),
                {.bits_per_pixel = 8, .compression = BmpCompression::kRle8, .palette = palette});
  EXPECT_EQ(Get32(rle8, 30), 1u);
  EXPECT_EQ(Get32(rle8, 46), 8u);  // colours in the palette
  // Four zeros make a run; the other five indices form one stretch with a pad byte, and the
  // closing pair of 4s stays inside it. The length 12 is given because the literal contains zeros.
  EXPECT_EQ(rle8.substr(Get32(rle8, 10)), std::string("\x04\x00"
                                                      "\x00\x05\x01\x02\x03\x04\x04\x00"
                                                      "\x00\x01",
                                                      12));
  EXPECT_EQ(Get32(rle8, 34), 12u);

  // Eleven 7s fill the bottom row as a single run. In the top row 1 2 1 2 1 becomes the run 05 12,
  // and the stretch 4 5 6 fills two bytes, 45 60, so it needs no pad byte.
  const std::string rle4 =
      EncodeBmp(11, 2, colours({1, 2, 1, 2, 1, 3, 3, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}),
                {.bits_per_pixel = 4, .compression = BmpCompression::kRle4, .palette = palette});
  EXPECT_EQ(Get32(rle4, 30), 2u);
  // The bottom row comes first.
  EXPECT_EQ(rle4.substr(Get32(rle4, 10)), std::string("\x0B\x77"
                                                      "\x00\x00"
                                                      "\x05\x12"
                                                      "\x03\x33"
                                                      "\x00\x03\x45\x60"
                                                      "\x00\x01",
                                                      14));
}

TEST(BmpWriter, RefusesLayoutsThatDoNotExist) {
  const std::vector<std::uint32_t> three = {0x000000, 0x808080, 0xFFFFFF};
  // One bit can tell two colours apart, and the picture has three.
  EXPECT_THROW(EncodeBmp(3, 1, three, {.bits_per_pixel = 1}), std::invalid_argument);
  EXPECT_THROW(EncodeBmp(3, 1, three, {.bits_per_pixel = 4, .compression = BmpCompression::kRle8}),
               std::invalid_argument);
  EXPECT_THROW(
      EncodeBmp(3, 1, three, {.bits_per_pixel = 24, .compression = BmpCompression::kBitfields}),
      std::invalid_argument);
  EXPECT_THROW(EncodeBmp(3, 1, three, {.bits_per_pixel = 12}), std::invalid_argument);
  // A 2 x 2 picture needs four pixels and gets three.
  EXPECT_THROW(EncodeBmp(2, 2, three), std::invalid_argument);
  // The given palette lacks two of the picture's colours, and the encoder must refuse rather than
  // pick a near one.
  EXPECT_THROW(EncodeBmp(3, 1, three, {.bits_per_pixel = 8, .palette = {0x000000}}),
               std::invalid_argument);
}

}  // namespace
}  // namespace kiv::tools
