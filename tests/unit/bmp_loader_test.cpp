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

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A 5-bit or 6-bit channel value widened by repeating its bits: the colours a 16-bit file can
// hold exactly.
std::uint32_t Widened(std::uint32_t value, int bits) {
  std::uint32_t widened = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) {
    widened |= shift >= 0 ? value << shift : value >> -shift;
  }
  return widened & 0xFF;
}

// The colours a picture of one kind is drawn from: as many as its palette can hold, or
// colours a 16-bit layout holds exactly, or any colours at all. Pure white and black come
// first, since a mask depends on them surviving exactly.
std::vector<Pixel> Colours(const BmpOptions& options) {
  std::vector<Pixel> colours = {0xFFFFFF, 0x000000};
  const int bits = options.bits_per_pixel;
  const std::size_t count = bits <= 8 ? std::size_t(1) << bits : 97;
  std::mt19937 random(bits);
  while (colours.size() < count) {
    Pixel colour = random() & 0xFFFFFF;
    if (bits == 16) {
      const int green_bits = options.green_six_bits ? 6 : 5;
      colour = Widened(random() % 32, 5) << 16 |
               Widened(random() % (1u << green_bits), green_bits) << 8 | Widened(random() % 32, 5);
    }
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
      colours.push_back(colour);
    }
  }
  return colours;
}

// A picture with long runs, alternating pairs and stretches of distinct colours, different
// in every row, so run-length encoding uses all its modes and a flipped or shifted row shows.
std::vector<Pixel> TestPicture(int width, int height, const std::vector<Pixel>& colours) {
  std::vector<Pixel> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::size_t index;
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
          index = (x / 3) * 7 + y;
      }
      pixels.push_back(colours[index % colours.size()]);
    }
  }
  return pixels;
}

struct Kind {
  const char* name;
  BmpOptions options;
  friend void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
};

class BmpKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(BmpKinds, ReadBackExactly) {
  for (const bool top_down : {false, true}) {
    for (const auto& [width, height] : {std::pair{13, 7}, std::pair{300, 5}, std::pair{1, 1}}) {
      BmpOptions options = GetParam().options;
      options.top_down = top_down;
      const std::vector<Pixel> pixels = TestPicture(width, height, Colours(options));
      const Surface picture =
          DecodeBmp(Bytes(tools::EncodeBmp(width, height, pixels, options)), "kind.bmp");
      ASSERT_EQ(picture.width, width);
      ASSERT_EQ(picture.height, height);
      EXPECT_EQ(picture.pixels, pixels)
          << (top_down ? "top-down " : "bottom-up ") << width << " x " << height;
    }
  }
}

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

// --- files that are no readable picture ---

std::string ValidFile(const BmpOptions& options = {}) {
  return tools::EncodeBmp(13, 7, TestPicture(13, 7, Colours(options)), options);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 2; ++i) bytes[at + i] = char(value >> (8 * i));
}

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

TEST_P(BmpBadFiles, FailNamingTheFile) {
  try {
    DecodeBmp(Bytes(GetParam().bytes), "絵/bad.bmp");
    FAIL() << "decoded";
  } catch (const PictureError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("\"絵/bad.bmp\""), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
}

std::string Cut(std::string bytes, std::size_t dropped) {
  bytes.resize(bytes.size() - dropped);
  return bytes;
}

std::string Patched(std::size_t at, std::uint32_t value, bool sixteen = false,
                    const BmpOptions& options = {}) {
  std::string bytes = ValidFile(options);
  sixteen ? Put16(bytes, at, value) : Put32(bytes, at, value);
  return bytes;
}

// An RLE8 picture of two colours whose first run names colour 200.
std::string RunOutsideThePalette() {
  const BmpOptions options{.bits_per_pixel = 8, .compression = BmpCompression::kRle8};
  std::string bytes = tools::EncodeBmp(4, 2, std::vector<Pixel>(8, 0x123456), options);
  const std::size_t data = std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8;
  bytes[data + 1] = char(200);
  return bytes;
}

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

// Cut and scrambled copies of valid files decode or fail cleanly, never crash or read past
// their bytes (the sanitizer build watches the second).
TEST(BmpLoader, SurvivesCutAndScrambledFiles) {
  const std::vector<BmpOptions> kinds = {
      {.bits_per_pixel = 1},
      {.bits_per_pixel = 4, .compression = BmpCompression::kRle4},
      {.bits_per_pixel = 8, .compression = BmpCompression::kRle8},
      {.bits_per_pixel = 8},
      {.bits_per_pixel = 16, .compression = BmpCompression::kBitfields, .green_six_bits = true},
      {.bits_per_pixel = 24, .top_down = true},
      {.bits_per_pixel = 32, .compression = BmpCompression::kBitfields},
  };
  std::mt19937 random(5);
  int decoded = 0, failed = 0;
  const auto attempt = [&](const std::string& bytes) {
    try {
      const Surface picture = DecodeBmp(Bytes(bytes), "fuzz.bmp");
      EXPECT_EQ(picture.pixels.size(), std::size_t(picture.width) * std::size_t(picture.height));
      ++decoded;
    } catch (const PictureError& error) {
      EXPECT_NE(std::string(error.what()).find("fuzz.bmp"), std::string::npos);
      ++failed;
    }
  };
  for (const BmpOptions& kind : kinds) {
    const std::string valid = ValidFile(kind);
    for (std::size_t length = 0; length < valid.size(); ++length) attempt(valid.substr(0, length));
    for (int round = 0; round < 300; ++round) {
      std::string bytes = valid;
      const int changes = 1 + int(random() % 8);
      for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = char(random());
      attempt(bytes);
    }
  }
  for (int round = 0; round < 300; ++round) {
    std::string bytes = "BM";
    for (std::size_t i = random() % 400; i > 0; --i) bytes.push_back(char(random()));
    attempt(bytes);
  }
  EXPECT_GT(decoded, 0);
  EXPECT_GT(failed, 0);
}

TEST(BmpLoader, FilesThatCannotBeReadFailNamingTheFile) {
  testing::TempFolder folder;
  std::filesystem::create_directory(folder.path() / "folder.bmp");
  folder.Write("empty.bmp", "");
  std::filesystem::resize_file(folder.path() / "empty.bmp", kMaxPictureFileBytes + 1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing.bmp", "no such file"},
      {"folder.bmp", "folder"},
      {"empty.bmp", "more than any picture"},
  };
  for (const auto& [name, reason] : cases) {
    try {
      LoadBmp(folder.path() / name, "名前 " + name);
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
  const std::vector<Pixel> pixels = {0x102030, 0xFFFFFF, 0x000000, 0xAAAAAA, 0x555555, 0x010203};
  tools::WriteBmp(folder.path() / "small.bmp", 3, 2, pixels);
  const Surface picture = LoadBmp(folder.path() / "small.bmp", "small.bmp");
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.pixels, pixels);
}

}  // namespace
}  // namespace kiv::handheld
