/*
 * Checks a script's text and adds what it finds to a Diagnostics, each finding with its line
 * number. The byte check needs only the raw script: it first asks whether the whole text is good
 * and cuts it into lines only when it is not. The message and menu checks take a command already
 * read by the walk and replay its layout with a pen or cursor, so that text the screen would not
 * show is found where it falls off.
 */
#include "author/text_checks.h"

#include <algorithm>
#include <cstdio>

#include "author/shift_jis_characters.h"
#include "common/messages.h"
#include "common/shift_jis.h"
#include "handheld/text_cursor.h"
#include "scenario/menu_layout.h"
#include "scenario/message_layout.h"

namespace kiv::author {

namespace {

using scenario::MessageStep;
using scenario::MessageStepKind;

// The interpreter prints in font type 0 only.
constexpr int kCell = handheld::kCharWidths[0];
// Used with `>=` as an exclusive limit: a character cell may end at column 126 but not at 127.
constexpr int kScreenRight = 127;

// Whether the text holds the escape "\" followed by `letter`, by characters.
bool HoldsEscape(std::string_view text, std::string_view letter) {
  // A plain byte search would go wrong here, because 0x5C, the backslash, can also be the second
  // byte of a two-byte character such as 0x95 0x5C.
  const std::vector<std::string_view> characters = sjis::SplitCharacters(text);
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    if (characters[i] == "\\" && characters[i + 1] == letter) return true;
  }
  return false;
}

std::string Hex(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// Gives at most one finding a line: the first bad character is described and later ones are only
// counted, so three bad characters read as the first "and 2 more". Columns are byte offsets
// counted from 1, not characters.
void CheckLine(std::string_view line, int number, Diagnostics& found) {
  std::string first;
  int more = 0;
  for (std::size_t offset = 0; offset < line.size();) {
    const std::size_t length = sjis::CharLengthAt(line, offset);
    const std::string_view character = line.substr(offset, length);
    if (!IsShiftJisCharacter(character)) {
      if (first.empty()) {
        const std::string lead = Hex(static_cast<unsigned char>(character[0]));
        first =
            length == 2
                ? TrFormat("bytes {1} {2} at column {3} are not a Shift-JIS character", lead,
                           Hex(static_cast<unsigned char>(character[1])), offset + 1)
                : TrFormat("byte {1} at column {2} is not a Shift-JIS character", lead, offset + 1);
      } else {
        ++more;
      }
    }
    offset += length;
  }
  if (first.empty()) return;
  if (more > 0) first += TrFormat(" (and {1} more on this line)", more);
  found.Error(number, first);
}

}  // namespace

bool IsPlainShiftJis(std::string_view script) {
  return IsAllShiftJis(script);
}

std::string Quoted(std::string_view shift_jis) {
  // A finding stays one line to read: a field of megabytes is quoted by its start.
  constexpr std::size_t kQuotedBytes = 4096;
  std::string quoted = "\"";
  quoted += sjis::ToUtf8Excerpt(shift_jis, kQuotedBytes);
  if (shift_jis.size() <= kQuotedBytes) return quoted + "\"";
  // The note of what was left out goes after the closing quote.
  const std::size_t note = quoted.rfind("... (and ");
  quoted.insert(note, "\"");
  return quoted;
}

// Returns whether the layout met a page wait. One pen serves the whole message, so each field
// starts where the one before left it.
bool CheckMessageText(const ScriptWalk& walk, const CommandUse& message, Diagnostics& found) {
  scenario::MessagePen pen;
  bool waits = false;
  if (message.first_argument == kNoField) return waits;
  for (FieldOffset field = message.first_argument;; field = walk.After(field)) {
    // The closing "//" is no text; a message the script ends inside has none.
    if (field == message.last_argument && !message.ran_out) break;
    const std::string_view text = walk.Text(field);
    const auto line = [&] { return walk.Line(field); };
    // The characters below the last row, as runs of the field's text.
    std::size_t hidden_from = std::string_view::npos, hidden_to = 0;
    const auto report_hidden = [&] {
      if (hidden_from == std::string_view::npos) return;
      found.Warning(line(), TrFormat("message text past the last row is not shown: {1}",
                                     Quoted(text.substr(hidden_from, hidden_to - hidden_from))));
      hidden_from = std::string_view::npos;
    };
    scenario::LayOutMessageField(text, pen, [&](const MessageStep& step) {
      // This subtraction is valid only because the step's text is a view into `text`, not a copy.
      const std::size_t offset = std::size_t(step.text.data() - text.data());
      switch (step.kind) {
        case MessageStepKind::Hidden:
          if (hidden_from == std::string_view::npos) hidden_from = offset;
          hidden_to = offset + step.text.size();
          break;
        case MessageStepKind::PageWait:
          waits = true;
          // The two bytes of the escape join an open run, so hidden text on both sides of it can
          // be quoted in one warning.
          if (hidden_from != std::string_view::npos) hidden_to = offset + 2;
          break;
        case MessageStepKind::Cut: {
          // Cut text leaves `waits` as it is, so a page wait lost in it does not count.
          std::string finding = TrFormat(
              "message text past the end of the last row is not shown: {1}", Quoted(step.text));
          if (HoldsEscape(step.text, "n")) finding += Tr(" (its \"\\n\" is lost: no page wait)");
          if (HoldsEscape(step.text, "c")) finding += Tr(" (its \"\\c\" is lost: no clearing)");
          found.Warning(line(), finding);
          break;
        }
        case MessageStepKind::Print:
        case MessageStepKind::Clear:
          report_hidden();
          break;
      }
      return true;
    });
    // A run still open at the field's end is reported now, as its offsets mean nothing in the next
    // field.
    report_hidden();
    scenario::EndMessageField(pen);
    if (field == message.last_argument) break;
  }
  return waits;
}

// Warns at most once a choice, quoting the rest from the first character that does not fit.
void CheckMenuText(const ScriptWalk& walk, const CommandUse& menu, Diagnostics& found) {
  for (int j = 0; j < menu.choices; ++j) {
    const FieldOffset field = menu.arguments[std::size_t(2 * j)];
    const std::string_view text = menu.texts[std::size_t(2 * j)];
    std::uint8_t x = scenario::kChoiceTextX;
    std::uint8_t y = scenario::MenuRowY(j);
    const std::uint8_t row = y;
    for (std::size_t offset = 0; offset < text.size();) {
      const std::size_t length = sjis::CharLengthAt(text, offset);
      const int advance = (sjis::IsFullWidth(text.substr(offset, length)) ? 2 : 1) * kCell;
      // The character lands on the row below, or its cell reaches the frame's right edge.
      if (y != row || x + advance - 1 >= kScreenRight) {
        found.Warning(walk.Line(field),
                      TrFormat("menu choice {1} is too long for its row: {2} does not fit (a "
                               "row holds 22 half-width or 11 full-width characters)",
                               Quoted(text), Quoted(text.substr(offset))));
        break;
      }
      offset += length;
      if (!handheld::AdvanceTextCursor(x, y, advance, 2 * kCell)) break;
    }
  }
}

void CheckShiftJis(std::string_view script, Diagnostics& found) {
  if (IsPlainShiftJis(script)) return;
  // Lines end as the reader ends them: CR LF, a lone LF or a lone CR.
  int line = 1;
  std::size_t start = 0;
  // Runs one step past the last byte so that a final line without a line end is checked too.
  for (std::size_t i = 0; i <= script.size(); ++i) {
    if (i < script.size() && script[i] != '\r' && script[i] != '\n') continue;
    CheckLine(script.substr(start, i - start), line, found);
    if (i < script.size() && script[i] == '\r' && i + 1 < script.size() && script[i + 1] == '\n') {
      ++i;
    }
    ++line;
    start = i + 1;
  }
}

}  // namespace kiv::author
