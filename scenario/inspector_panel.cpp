#include "scenario/inspector_panel.h"

#include <string>
#include <string_view>

#include "common/shift_jis.h"
#include "handheld/glyph_ink.h"
#include "platform/platform.h"

namespace kiv::scenario {

namespace {

using handheld::Pixel;
using handheld::Surface;

constexpr Pixel kPaper = 0xFFFFFF;
constexpr Pixel kInk = 0x000000;
constexpr Pixel kQuiet = 0x555555;    // what names a row, the axes, the edge to the screen
constexpr Pixel kFaint = 0xAAAAAA;    // the ring of a switch
constexpr Pixel kChanged = 0xD00000;  // a switch that changed in the last second

// The rows of text: the handheld's own message size, the axes in its small one.
constexpr int kTextPoints = 13;
constexpr int kTextAdvance = 8;  // a half-width character; a full-width one takes twice that
constexpr int kRowHeight = 17;
constexpr int kTextLeft = 5;
constexpr int kTextTop = 1;
constexpr int kValueLeft = kTextLeft + 10 * kTextAdvance;  // past the longest name
constexpr int kAxisPoints = 7;
constexpr int kAxisAdvance = 5;

// Letters `text` (Shift-JIS) from (left, top) at a fixed advance, cut where the next character
// would pass `right`. Returns where the next character would go.
int Letter(Surface& panel, handheld::GlyphFont& font, std::string_view text, int left, int top,
           int points, int advance, Pixel ink, int right = platform::kPanelWidth) {
  int x = left;
  for (const std::string_view character : sjis::SplitCharacters(text)) {
    const int width = sjis::IsFullWidth(character) ? 2 * advance : advance;
    if (x + width > right) break;
    handheld::DrawGlyphInk(panel, font.GlyphFor(character, points), x, top, ink);
    x += width;
  }
  return x;
}

// A row: its name in grey, then its value in black, in a column of their own.
void Row(Surface& panel, handheld::GlyphFont& font, int row, std::string_view name,
         std::string_view value) {
  const int top = kTextTop + row * kRowHeight;
  Letter(panel, font, name, kTextLeft, top, kTextPoints, kTextAdvance, kQuiet);
  Letter(panel, font, value, kValueLeft, top, kTextPoints, kTextAdvance, kInk);
}

std::string WaitText(const std::optional<InspectorView::Wait>& wait) {
  if (!wait) return "- (running)";
  switch (wait->kind) {
    case WaitKind::Page:
      return "A (page)";
    case WaitKind::Menu:
      return "a choice of " + std::to_string(wait->rows);
    case WaitKind::ErrorScreen:
      return "A (error screen)";
    case WaitKind::Notice:
      return std::to_string(wait->ms) + " ms (notice)";
    case WaitKind::Delay:
      return std::to_string(wait->ms) + " ms (delay)";
    case WaitKind::End:
      return "- (the end)";
  }
  return {};
}

std::string_view MusicStateText(MusicState state) {
  switch (state) {
    case MusicState::None:
      return "";
    case MusicState::Stopped:
      return "stopped";
    case MusicState::Playing:
      return "playing";
    case MusicState::AtItsEnd:
      return "at its end";
    case MusicState::Silent:
      return "silent";
    case MusicState::Other:
      return "unknown";
  }
  return {};
}

void Outline(Surface& panel, int left, int top, int right, int bottom, Pixel colour) {
  panel.Fill(left, top, right, top, colour);
  panel.Fill(left, bottom, right, bottom, colour);
  panel.Fill(left, top, left, bottom, colour);
  panel.Fill(right, top, right, bottom, colour);
}

void SwitchGrid(Surface& panel, handheld::GlyphFont& font, const InspectorView& view) {
  // The column numbers above the grid, the number of each row's first switch to its left.
  const int axis_top = kGridTop - 10;
  for (int column = 0; column < kGridColumns; ++column) {
    const std::string number = std::to_string(column);
    const int width = int(number.size()) * kAxisAdvance;
    const int left = kGridLeft + column * kGridCellWidth + (kGridCellWidth - width) / 2;
    Letter(panel, font, number, left, axis_top, kAxisPoints, kAxisAdvance, kQuiet);
  }
  for (int row = 0; row < kGridRows; ++row) {
    const std::string number = std::to_string(row * kGridColumns);
    const int left = kGridLeft - 3 - int(number.size()) * kAxisAdvance;
    Letter(panel, font, number, left, kGridTop + row * kGridCellHeight, kAxisPoints, kAxisAdvance,
           kQuiet);
  }
  for (int number = 0; number < int(kSwitchCount); ++number) {
    const int left = kGridLeft + (number % kGridColumns) * kGridCellWidth;
    const int top = kGridTop + (number / kGridColumns) * kGridCellHeight;
    const int right = left + kGridCellWidth - 1;
    const int bottom = top + kGridCellHeight - 1;
    const bool changed = view.recently_changed.test(std::size_t(number));
    // A one-pixel gap between cells; a changed switch rings its cell twice in red.
    if (changed) Outline(panel, left, top, right, bottom, kChanged);
    Outline(panel, left + 1, top + 1, right - 1, bottom - 1, changed ? kChanged : kFaint);
    const bool on = view.switches[std::size_t(number)] != 0;
    panel.Fill(left + 2, top + 2, right - 2, bottom - 2, on ? kInk : kPaper);
  }
}

}  // namespace

handheld::Surface DrawInspectorPanel(const InspectorView& view, handheld::GlyphFont& font) {
  Surface panel(platform::kPanelWidth, platform::kWindowHeight, kPaper);
  // The edge that keeps the screen's own white apart from the panel's.
  panel.Fill(0, 0, 1, panel.height - 1, kQuiet);

  const std::string line = view.line > 0 ? "line " + std::to_string(view.line) : "";
  const int line_left = platform::kPanelWidth - 3 - int(line.size()) * kTextAdvance;
  Letter(panel, font, view.label.empty() ? std::string_view("-") : std::string_view(view.label),
         kTextLeft, kTextTop, kTextPoints, kTextAdvance, kInk, line_left - kTextAdvance);
  Letter(panel, font, line, line_left, kTextTop, kTextPoints, kTextAdvance, kQuiet);

  Row(panel, font, 1, "Waits for", WaitText(view.wait));
  std::string music = view.music.empty() ? std::string("-") : view.music;
  if (view.music_state != MusicState::None) {
    music += " (" + std::string(MusicStateText(view.music_state)) + ")";
  }
  Row(panel, font, 2, "Music", music);
  Row(panel, font, 3, "Picture", view.picture.empty() ? std::string("-") : view.picture);
  Row(panel, font, 4, "Journal",
      std::to_string(view.journal_waits) + (view.journal_waits == 1 ? " wait" : " waits"));

  SwitchGrid(panel, font, view);
  return panel;
}

}  // namespace kiv::scenario
