#include "platform/glyph_rasteriser.h"

// The glyphs come from the file the build baked with the Linux rasteriser
// (tools/glyph_baker), which the player carries at kGlyphFile.

#include <fstream>
#include <iterator>

#include "platform/baked_glyphs.h"

namespace kiv::platform {

namespace {
constexpr const char* kGlyphFile = "/kiv/glyphs.bin";
}

void PrepareFontLookup() {}

struct GlyphRasteriser::System {
  explicit System(std::string bytes) : glyphs(std::move(bytes)) {}
  BakedGlyphs glyphs;
};

namespace {
std::string ReadGlyphFile() {
  std::ifstream in(kGlyphFile, std::ios::binary);
  if (!in) throw FontMissing("The player carries no glyphs (" + std::string(kGlyphFile) + ")");
  return std::string{std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

GlyphRasteriser::GlyphRasteriser() : name_(kGlyphFile) {
  try {
    system_ = std::make_unique<System>(ReadGlyphFile());
  } catch (const FontMissing&) {
    throw;
  } catch (const std::exception& failure) {
    throw FontMissing(std::string("The player's glyphs cannot be read: ") + failure.what());
  }
}

GlyphRasteriser::~GlyphRasteriser() = default;

Glyph GlyphRasteriser::Rasterise(char32_t code_point, int points) {
  // Every character the code page names was baked at every size the handheld draws; anything
  // else is no ink.
  return system_->glyphs.Find(points, code_point).value_or(Glyph{});
}

}  // namespace kiv::platform
