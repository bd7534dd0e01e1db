#include "platform/glyph_rasteriser.h"

#include "common/messages.h"

// The face comes from fontconfig, asked for the scripts' face by name together with the
// Japanese language, and FreeType rasterises it.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <cstddef>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace kiv::platform {

namespace {

// The face scenarios are written for, asked for by name together with the Japanese language;
// fontconfig then answers with the installed face that best stands in for it.
constexpr const char* kFaceName = "ＭＳ ゴシック";
constexpr const char* kJapaneseFontPackage = "fonts-ipafont-gothic";
constexpr int kDotsPerInch = 96;

std::string FindJapaneseGothic() {
  if (!FcInit()) throw FontMissing(std::string(Tr("fontconfig could not be started")));
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFaceName));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The best matches in order; the first that really covers Japanese is taken, since the
  // best match alone may be a Latin face when the named one is missing.
  FcFontSet* candidates = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);

  std::string file;
  for (int i = 0; candidates && i < candidates->nfont && file.empty(); ++i) {
    FcPattern* candidate = candidates->fonts[i];
    FcLangSet* languages = nullptr;
    FcChar8* path = nullptr;
    const bool covers_japanese =
        FcPatternGetLangSet(candidate, FC_LANG, 0, &languages) == FcResultMatch &&
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    if (covers_japanese && FcPatternGetString(candidate, FC_FILE, 0, &path) == FcResultMatch) {
      file = reinterpret_cast<const char*>(path);
    }
  }
  if (candidates) FcFontSetDestroy(candidates);
  if (file.empty()) {
    throw FontMissing(
        TrFormat("No Japanese gothic font is installed, so the monitor cannot draw "
                 "the scenario's text. Install the package {1} (apt-get install "
                 "{1}).",
                 kJapaneseFontPackage));
  }
  return file;
}

}  // namespace

void PrepareFontLookup() {
  FcInit();
}

struct GlyphRasteriser::System {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~System() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

GlyphRasteriser::GlyphRasteriser()
    : system_(std::make_unique<System>()), name_(FindJapaneseGothic()) {
  if (FT_Init_FreeType(&system_->library) != 0)
    throw FontMissing(std::string(Tr("FreeType could not start")));
  if (FT_New_Face(system_->library, name_.c_str(), 0, &system_->face) != 0) {
    throw FontMissing(TrFormat("The Japanese font {1} could not be opened. Reinstall {2}.", name_,
                               kJapaneseFontPackage));
  }
}

GlyphRasteriser::~GlyphRasteriser() = default;

Glyph GlyphRasteriser::Rasterise(char32_t code_point, int points) {
  Glyph glyph;
  FT_Face face = system_->face;
  if (FT_Set_Char_Size(face, 0, points * 64, kDotsPerInch, kDotsPerInch) == 0 &&
      FT_Load_Char(face, code_point, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // The face has no bold of its own: widen its strokes by one pixel across, as the
    // handheld's bold text is drawn.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && !(face->style_flags & FT_STYLE_FLAG_BOLD)) {
      FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& bitmap = slot->bitmap;
      const int ascender = int(face->size->metrics.ascender >> 6);
      glyph.left = slot->bitmap_left;
      glyph.top = ascender - slot->bitmap_top;
      glyph.width = int(bitmap.width);
      glyph.rows = int(bitmap.rows);
      glyph.bits.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
      for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
          glyph.bits[std::size_t(y) * glyph.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
      }
    }
  }
  return glyph;
}

}  // namespace kiv::platform
