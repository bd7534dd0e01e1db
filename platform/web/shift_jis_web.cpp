#include "common/shift_jis.h"

// Conversions through the code page's table that the build read off the Linux conversion
// (tools/glyph_baker), carried by the player at kTableFile: the browser's C library has no
// CP932.

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/code_page_table.h"

namespace kiv::sjis {

namespace {

constexpr const char* kTableFile = "/kiv/code_page.bin";

const CodePageTable& Table() {
  // Read once and never changed: the same constant table for every run of the program.
  static const CodePageTable table = [] {
    std::ifstream in(kTableFile, std::ios::binary);
    if (!in)
      throw std::runtime_error(std::string("the player carries no code page (") + kTableFile + ")");
    return ReadCodePageTable(std::string{std::istreambuf_iterator<char>(in), {}});
  }();
  return table;
}

}  // namespace

std::string ToUtf8(std::string_view shift_jis) {
  return ToUtf8(Table(), shift_jis);
}

std::string FromUtf8(std::string_view utf8) {
  return FromUtf8(Table(), utf8);
}

}  // namespace kiv::sjis
