#include "platform/glyph_rasteriser.h"

#include "common/messages.h"

// GDI draws the glyphs: the scripts' face asked for by name with the Japanese character set
// (the system's font mapper stands in the closest Japanese face when that one is missing),
// bold, without antialiasing, drawn black on white into a bitmap of our own and read back as
// ink.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>

#include "platform/win32/wide_text.h"

namespace kiv::platform {

namespace {

constexpr const wchar_t* kFaceName = L"ＭＳ ゴシック";
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
// A character that every Japanese face has and no Latin face has: a face that cannot draw
// it would show the scenario's text as boxes.
constexpr wchar_t kJapaneseProbe = L'あ';

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using FontHandle = std::unique_ptr<HFONT__, GdiObjectDeleter>;
using BitmapHandle = std::unique_ptr<HBITMAP__, GdiObjectDeleter>;
using DcHandle = std::unique_ptr<HDC__, DcDeleter>;

int PixelsOfPoints(int points) {
  return MulDiv(points, kDotsPerInch, kPointsPerInch);
}

FontHandle CreateGothic(int points) {
  // A negative height asks for the character's em height rather than its cell's, as a size in
  // points means.
  return FontHandle(CreateFontW(-PixelsOfPoints(points), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, kFaceName));
}

std::wstring Utf16Of(char32_t code_point) {
  if (code_point < 0x10000) return std::wstring(1, wchar_t(code_point));
  const char32_t offset = code_point - 0x10000;
  return {wchar_t(0xD800 + (offset >> 10)), wchar_t(0xDC00 + (offset & 0x3FF))};
}

}  // namespace

void PrepareFontLookup() {
  // The system keeps its fonts ready: the first font made finds its face at once.
}

struct GlyphRasteriser::System {
  DcHandle dc{CreateCompatibleDC(nullptr)};
  std::map<int, FontHandle> fonts;  // by size in points
  HGDIOBJ original_font = nullptr;  // the context's own, selected back before ours go

  ~System() {
    if (dc && original_font) SelectObject(dc.get(), original_font);
  }

  // Selects the font of the size into the context, made on first use.
  void SelectFont(int points) {
    auto found = fonts.find(points);
    if (found == fonts.end()) found = fonts.emplace(points, CreateGothic(points)).first;
    HGDIOBJ previous = SelectObject(dc.get(), found->second.get());
    if (!original_font) original_font = previous;
  }
};

GlyphRasteriser::GlyphRasteriser() : system_(std::make_unique<System>()) {
  if (!system_->dc) {
    throw FontMissing(std::string(Tr("Windows could not make a drawing context for the font")));
  }
  constexpr int kProbePoints = 13;
  system_->SelectFont(kProbePoints);
  HDC dc = system_->dc.get();
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  name_ = Utf8FromWide(face);
  WORD probe_glyph = 0xFFFF;
  const bool japanese =
      GetTextCharset(dc) == SHIFTJIS_CHARSET &&
      GetGlyphIndicesW(dc, &kJapaneseProbe, 1, &probe_glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
      probe_glyph != 0xFFFF;
  if (!japanese) {
    throw FontMissing(
        TrFormat("No Japanese gothic font is installed, so the monitor cannot draw the scenario's "
                 "text (the closest face is \"{1}\"). Add the Japanese supplemental fonts "
                 "(Settings, Apps, Optional features) and start the monitor again.",
                 name_));
  }
}

GlyphRasteriser::~GlyphRasteriser() = default;

Glyph GlyphRasteriser::Rasterise(char32_t code_point, int points) {
  Glyph glyph;
  HDC dc = system_->dc.get();
  system_->SelectFont(points);

  // The cell's top-left corner at (margin, margin) of a canvas with room around it for a
  // glyph that reaches out of its cell on any side.
  const int margin = std::max(PixelsOfPoints(points), 1);
  const int width = 4 * margin;
  const int height = 3 * margin;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* memory = nullptr;
  BitmapHandle canvas(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
  if (!canvas || !memory) return glyph;
  const auto* pixels = static_cast<const std::uint32_t*>(memory);
  std::memset(memory, 0xFF, std::size_t(width) * std::size_t(height) * 4);

  HGDIOBJ previous_bitmap = SelectObject(dc, canvas.get());
  SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  const std::wstring text = Utf16Of(code_point);
  ExtTextOutW(dc, margin, margin, 0, nullptr, text.data(), UINT(text.size()), nullptr);
  GdiFlush();
  SelectObject(dc, previous_bitmap);

  const auto ink = [&](int x, int y) {
    return (pixels[std::size_t(y) * width + x] & 0xFFFFFF) != 0xFFFFFF;
  };
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!ink(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return glyph;  // a blank
  glyph.left = left - margin;
  glyph.top = top - margin;
  glyph.width = right - left + 1;
  glyph.rows = bottom - top + 1;
  glyph.bits.resize(std::size_t(glyph.width) * std::size_t(glyph.rows));
  for (int y = 0; y < glyph.rows; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      glyph.bits[std::size_t(y) * glyph.width + x] = ink(left + x, top + y);
    }
  }
  return glyph;
}

}  // namespace kiv::platform
