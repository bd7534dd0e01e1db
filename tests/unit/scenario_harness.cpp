/*
 * Lets tests build Shift-JIS scripts, read back the pixels of a run and keep a picture of a
 * screen. Pixel reads go from logical to window coordinates and then into a row-by-row buffer.
 * Pictures are put together as PNG bytes in memory, checksums included, and then written out in
 * one go.
 */
#include "scenario_harness.h"

#include <algorithm>
#include <fstream>

namespace kiv::testing {

std::string OnOneLine(std::string_view box_text) {
  std::string text(box_text);
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string ScriptLines(const std::vector<std::string>& utf8_lines) {
  std::string text;
  for (const std::string& line : utf8_lines) text += line + "\r\n";
  return Sjis(text);
}

platform::Pixel ScenarioRun::Window(int x, int y) const {
  return platform.Shown().at(std::size_t(y) * platform::kWindowWidth + std::size_t(x));
}

platform::Pixel ScenarioRun::Logical(int x, int y) const {
  const platform::Pixel colour = Window(2 * x, 2 * y);
  // These checks do not stop the test: when the block is mixed, the failure is recorded and the
  // top-left colour is still returned.
  EXPECT_EQ(Window(2 * x + 1, 2 * y), colour) << "logical pixel " << x << "," << y;
  EXPECT_EQ(Window(2 * x, 2 * y + 1), colour) << "logical pixel " << x << "," << y;
  EXPECT_EQ(Window(2 * x + 1, 2 * y + 1), colour) << "logical pixel " << x << "," << y;
  return colour;
}

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(value >> shift));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, std::uint32_t(data.size()));
  // The checksum covers the type and the data, but not the length written before them.
  std::string body = std::string(type, 4) + data;
  out += body;
  PutBig32(out, Crc32(body));
}

}  // namespace

std::string EncodePng(const std::vector<platform::Pixel>& pixels) {
  // An uncompressed PNG: deflate's stored blocks need no compressor.
  const int width = platform::kWindowWidth, height = platform::kWindowHeight;
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      const platform::Pixel pixel = pixels.at(std::size_t(y) * width + x);
      raw.push_back(char(pixel >> 16));
      raw.push_back(char(pixel >> 8));
      raw.push_back(char(pixel));
    }
  }
  std::string zlib = "\x78\x01";
  // A stored block has a 16-bit length, so it holds at most 65535 bytes, and only the last block
  // carries the final flag: 135344 raw bytes would make blocks of 65535, 65535 and 4274.
  for (std::size_t offset = 0; offset < raw.size(); offset += 65535) {
    const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
    zlib.push_back(offset + length == raw.size() ? 1 : 0);
    zlib.push_back(char(length & 0xFF));
    zlib.push_back(char(length >> 8));
    zlib.push_back(char(~length & 0xFF));
    zlib.push_back(char((~length >> 8) & 0xFF));
    zlib.append(raw, offset, length);
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, width);
  PutBig32(header, height);
  // The explicit length keeps the trailing zero bytes, at the first of which a plain literal would
  // end.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", zlib);
  PutChunk(png, "IEND", "");
  return png;
}

std::string DumpScreen(const std::vector<platform::Pixel>& pixels, std::string_view name) {
  const std::string png = EncodePng(pixels);
  const std::string file =
      (std::filesystem::temp_directory_path() / (std::string(name) + ".png")).string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes it
  // before the path is returned.
  std::ofstream(file, std::ios::binary).write(png.data(), std::streamsize(png.size()));
  return file;
}

}  // namespace kiv::testing
