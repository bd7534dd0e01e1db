// Writes what the browser's player needs of the Linux system into two files of a folder: the
// code page as a table (code_page.bin) and every glyph the handheld can draw (glyphs.bin),
// rasterised here by the Linux rasteriser. Run by the web build; the player then converts and
// draws exactly as the Linux monitor does.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "common/code_page_table.h"
#include "handheld/screen.h"
#include "platform/baked_glyphs.h"
#include "platform/glyph_rasteriser.h"

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kiv_bake_glyphs OUT_FOLDER\n";
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<char32_t> code_points;
    WriteFile(folder / "code_page.bin",
              kiv::sjis::WriteCodePageTable(kiv::sjis::ReadSystemCodePage(&code_points)));

    std::set<int> sizes(kiv::handheld::kFontPoints.begin(), kiv::handheld::kFontPoints.end());
    kiv::platform::GlyphRasteriser rasteriser;
    std::vector<kiv::platform::BakedGlyph> glyphs;
    for (const int points : sizes) {
      for (const char32_t code_point : code_points) {
        glyphs.push_back({points, code_point, rasteriser.Rasterise(code_point, points)});
      }
    }
    WriteFile(folder / "glyphs.bin", kiv::platform::WriteBakedGlyphs(glyphs));
    std::cout << "kiv_bake_glyphs: " << glyphs.size() << " glyphs of " << rasteriser.FontName()
              << " at " << sizes.size() << " sizes\n";
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "kiv_bake_glyphs: " << failure.what() << '\n';
    return 1;
  }
}
