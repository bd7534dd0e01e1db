#pragma once

// A field as the author most likely meant it: full-width letters, digits and signs ("＊",
// "／", "１２") as their ASCII forms, and blanks around it (a full-width blank, or one kept by
// double quotes) left out. The monitor compares fields byte for byte, so "＊end" is no label,
// "／go" no command and "１２" no number; the checker names such a field at its own line
// when its plain form is what a jump, the command table or a number argument expects.

#include <string>
#include <string_view>

namespace kiv::author {

struct PlainForm {
  std::string text;        // Shift-JIS, the plain form
  std::string full_width;  // the full-width characters turned plain, in the order met
  bool blank_at_start = false;
  bool blank_at_end = false;

  bool Differs() const { return !full_width.empty() || blank_at_start || blank_at_end; }
};

PlainForm PlainFormOf(std::string_view shift_jis);

// Whether the plain form of a field may start with "*" or "/", told by its first character
// ("*", "/", "＊", "／" or a blank), so that every field of a large script can be asked.
bool MayBeWordLookAlike(std::string_view shift_jis);
// The same for a field that is no label: whether its plain form may start with "*" ("＊" or a
// blank first).
bool MayBeLabelLookAlike(std::string_view shift_jis);

// How a finding says what is not plain: "it is written with full-width "＊"", "it ends in a
// blank", ... (UTF-8).
std::string HowWritten(const PlainForm& form);

// The plain form with ASCII letters in lower case: two labels equal by this key differ only
// in letter case and character width.
std::string FoldedKey(std::string_view shift_jis);

}  // namespace kiv::author
