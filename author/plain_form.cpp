#include "author/plain_form.h"

#include <algorithm>
#include <cctype>

#include "common/messages.h"
#include "common/shift_jis.h"

namespace kiv::author {

namespace {

// In code page 932 the full-width forms of ASCII lie under the lead bytes 0x81 (blank, signs)
// and 0x82 (digits and letters, up to 0x829A); only those are converted to learn their code
// point, so kana and kanji cost one comparison.
bool MayBeFullWidthAscii(std::string_view character) {
  if (character.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(character[0]);
  const auto trail = static_cast<unsigned char>(character[1]);
  return lead == 0x81 || (lead == 0x82 && trail <= 0x9A);
}

bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t';
}

constexpr std::string_view kFullWidthBlank = "\x81\x40";  // U+3000

}  // namespace

PlainForm PlainFormOf(std::string_view text) {
  PlainForm form;
  // The characters with blanks marked, so that only blanks at either end are left out.
  std::string plain;
  std::size_t first_kept = std::string::npos, end_kept = 0;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t length = sjis::CharLengthAt(text, offset);
    const std::string_view character = text.substr(offset, length);
    offset += length;
    bool blank = length == 1 && IsAsciiBlank(character[0]);
    std::string as_plain(character);
    if (character == kFullWidthBlank) {
      blank = true;
      as_plain = " ";
    } else if (MayBeFullWidthAscii(character)) {
      const char32_t code = sjis::ToCodePoint(character);
      if (code >= U'\uFF01' && code <= U'\uFF5E') {
        as_plain = std::string(1, char(code - 0xFEE0));
        form.full_width += character;
      }
    }
    if (!blank) {
      if (first_kept == std::string::npos) first_kept = plain.size();
      plain += as_plain;
      end_kept = plain.size();
    } else {
      plain += as_plain;
    }
  }
  if (first_kept == std::string::npos) {
    form.blank_at_start = !text.empty();
    return form;
  }
  form.blank_at_start = first_kept > 0;
  form.blank_at_end = end_kept < plain.size();
  form.text = plain.substr(first_kept, end_kept - first_kept);
  return form;
}

bool MayBeLabelLookAlike(std::string_view text) {
  return !text.empty() && (IsAsciiBlank(text.front()) || text.starts_with("\x81\x96") ||
                           text.starts_with(kFullWidthBlank));
}

bool MayBeWordLookAlike(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  return first == '*' || first == '/' || IsAsciiBlank(first) || text.starts_with("\x81\x96") ||
         text.starts_with("\x81\x5E") || text.starts_with(kFullWidthBlank);
}

std::string HowWritten(const PlainForm& form) {
  std::string how;
  const auto add = [&](std::string_view part) {
    if (!how.empty()) how += Tr(" and ");
    how += part;
  };
  if (!form.full_width.empty()) {
    add(TrFormat("is written with full-width \"{1}\"", sjis::ToUtf8(form.full_width)));
  }
  if (form.blank_at_start) add(Tr("starts with a blank"));
  if (form.blank_at_end) add(Tr("ends in a blank"));
  return how.empty() ? how : TrFormat("it {1}", how);
}

std::string FoldedKey(std::string_view text) {
  std::string key = PlainFormOf(text).text;
  // Only ASCII bytes are lowered: a trail byte of a two-byte character can be a letter.
  for (std::size_t offset = 0; offset < key.size();) {
    const std::size_t length = sjis::CharLengthAt(key, offset);
    if (length == 1) key[offset] = char(std::tolower(static_cast<unsigned char>(key[offset])));
    offset += length;
  }
  return key;
}

}  // namespace kiv::author
