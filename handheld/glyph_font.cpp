/*
 * Looks each glyph up by size and character code and rasterises it on the first request only.
 */
#include "handheld/glyph_font.h"

#include "common/shift_jis.h"

namespace kiv::handheld {

const Glyph& GlyphFont::GlyphFor(std::string_view shift_jis_character, int points) {
  std::uint16_t code = 0;
  // Bytes 0x82 0xA0 give 0x82A0.
  for (char byte : shift_jis_character.substr(0, 2)) {
    code = std::uint16_t(code << 8 | static_cast<unsigned char>(byte));
  }
  const auto key = std::make_pair(points, code);
  if (auto found = cache_.find(key); found != cache_.end()) return found->second;
  // Map nodes stay put, so references returned earlier survive later insertions.
  return cache_.emplace(key, rasteriser_.Rasterise(sjis::ToCodePoint(shift_jis_character), points))
      .first->second;
}

}  // namespace kiv::handheld
