#pragma once

// Where the message window puts the characters of its text fields: rows, row breaks, the cut
// on the last row and the escapes "\n" and "\c". The message window draws by it and the
// scenario checker lays text out by it, so what the checker says is lost is exactly what the
// window does not show.

#include <cstdint>
#include <string_view>

#include "common/shift_jis.h"

namespace kiv::scenario {

// Layout of the message window in logical pixels: three text rows inside the frame, with the
// page prompt in the bottom right corner.
inline constexpr std::int16_t kMessageLeftMargin = 4;
inline constexpr std::int16_t kMessageTopRow = 57;
inline constexpr std::int16_t kMessageLastRow = 77;
inline constexpr std::int16_t kMessageRowPitch = 10;
inline constexpr std::int16_t kHalfWidthAdvance = 5;
inline constexpr std::int16_t kFullWidthAdvance = 10;
inline constexpr std::int16_t kRowBreakAfter = 114;  // a row breaks once x has passed this
inline constexpr std::int16_t kLastRowCut = 104;     // the last row stops before the prompt's place

// Text that runs on past the last row would land on the frame's bottom edge (row 87) and off
// the screen, where the handheld cannot show it either. Such characters are not drawn, so the
// frame stays whole and the author sees exactly the part of the page that the handheld shows,
// and the row is held at this one row below the frame instead of growing with every further
// field, so it can never wrap around the byte and land on the picture above the frame. Layout
// goes on as usual otherwise: a page wait still shows its prompt and a "\c" brings the text
// back to the top row.
inline constexpr std::int16_t kBelowFrame = kMessageLastRow + kMessageRowPitch;

// Where the next character of a message goes; one per "/msg".
struct MessagePen {
  std::int16_t x = kMessageLeftMargin;
  std::int16_t y = kMessageTopRow;
  bool keep_row = false;  // set by "\c": the next field stays on the row
};

enum class MessageStepKind {
  Print,     // draw `text`, one character, at (x, y)
  Hidden,    // a character below the last row: not drawn
  PageWait,  // "\n": the prompt and the wait for A
  Clear,     // "\c": a fresh frame; the pen is back on the top row
  Cut,       // the last row is full: `text`, the rest of the field, escapes included, is dropped
};

struct MessageStep {
  MessageStepKind kind;
  std::string_view text;  // a view into the field
  std::int16_t x = 0, y = 0;
};

inline std::int16_t NextMessageRow(std::int16_t y) {
  return y >= kMessageLastRow ? kBelowFrame : std::int16_t(y + kMessageRowPitch);
}

// Lays out one text field from the pen, calling `visit(const MessageStep&)` for each step; a
// visit that returns false ends the layout there (a save or load request at a page wait), and
// then this returns false. The pen is left where the field's last character put it; call
// EndMessageField after the field.
template <typename Visit>
bool LayOutMessageField(std::string_view field, MessagePen& pen, Visit&& visit) {
  // Character by character as the Shift-JIS rules cut them, each cut when it is reached: a
  // check lays out every message of a script, so no list of the characters is made.
  const auto character_at = [field](std::size_t offset) {
    return field.substr(offset, sjis::CharLengthAt(field, offset));
  };
  for (std::size_t offset = 0; offset < field.size();) {
    const std::string_view character = character_at(offset);
    const std::size_t next = offset + character.size();
    pen.keep_row = false;
    const bool escape = character == "\\" && next < field.size();
    const std::string_view escaped = escape ? character_at(next) : std::string_view();
    if (escape && escaped == "n") {
      if (!visit(MessageStep{MessageStepKind::PageWait, character, pen.x, pen.y})) return false;
      offset = next + escaped.size();
    } else if (escape && escaped == "c") {
      pen.x = kMessageLeftMargin;
      pen.y = kMessageTopRow;
      pen.keep_row = true;
      if (!visit(MessageStep{MessageStepKind::Clear, character, pen.x, pen.y})) return false;
      offset = next + escaped.size();
    } else {
      const MessageStepKind kind =
          pen.y <= kMessageLastRow ? MessageStepKind::Print : MessageStepKind::Hidden;
      if (!visit(MessageStep{kind, character, pen.x, pen.y})) return false;
      pen.x += sjis::IsFullWidth(character) ? kFullWidthAdvance : kHalfWidthAdvance;
      if (pen.x >= kLastRowCut && pen.y == kMessageLastRow) {
        if (next < field.size()) {
          if (!visit(MessageStep{MessageStepKind::Cut, field.substr(next), pen.x, pen.y})) {
            return false;
          }
        }
        break;
      }
      if (pen.x > kRowBreakAfter) {
        pen.x = kMessageLeftMargin;
        pen.y = NextMessageRow(pen.y);
      }
      offset = next;
    }
  }
  return true;
}

// After a field, whether its characters ran out or the last row cut it: the next field starts
// at the left margin of the next row, unless the field's last step was a "\c".
inline void EndMessageField(MessagePen& pen) {
  pen.x = kMessageLeftMargin;
  if (!pen.keep_row) pen.y = NextMessageRow(pen.y);
}

}  // namespace kiv::scenario
