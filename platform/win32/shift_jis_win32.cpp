#include "common/shift_jis.h"

// Conversions through the system's code page 932, one character at a time, so that what does
// not convert is replaced exactly as on the other systems: one U+FFFD for each broken
// character (CharLengthAt), one "?" for each UTF-8 sequence that is broken or has no
// Shift-JIS form.

#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>

#include "common/utf8_sequence.h"
#include "platform/win32/wide_text.h"

namespace kiv::sjis {

namespace {

constexpr UINT kShiftJisCodePage = 932;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kReplacementShiftJis = "?";

// Where the system's table and the C library's CP932 part ways, the C library's answer is
// taken, so that a text converts the same on every system (measured over every byte pair and
// every code point up to U+2FFFF).
//
// The single bytes 0x80, 0xA0, 0xFD, 0xFE and 0xFF are no Shift-JIS text: the system gives them
// U+0080 and the private-use characters U+F8F0 to U+F8F3, the C library nothing.
constexpr std::array<unsigned char, 5> kUnmappedBytes = {0x80, 0xA0, 0xFD, 0xFE, 0xFF};

bool IsUnmappedByte(unsigned char byte) {
  return std::find(kUnmappedBytes.begin(), kUnmappedBytes.end(), byte) != kUnmappedBytes.end();
}

bool IsUnmappedCodePoint(char32_t code_point) {
  return code_point == 0x80 || (code_point >= 0xF8F0 && code_point <= 0xF8F3);
}

// Characters of the older JIS tables whose CP932 forms stand for look-alikes: text from other
// tools holds them, and the C library writes each as the look-alike's bytes. The system would
// give them only as a "best fit", which would let every other look-alike through as well.
struct OneWayForm {
  char32_t code_point;
  std::string_view bytes;
};
constexpr std::array<OneWayForm, 9> kOneWayForms = {{
    {0x00A2, "\x81\x91"},  // CENT SIGN as FULLWIDTH CENT SIGN
    {0x00A3, "\x81\x92"},  // POUND SIGN as FULLWIDTH POUND SIGN
    {0x00A5, "\x5C"},      // YEN SIGN as the backslash byte
    {0x00AC, "\x81\xCA"},  // NOT SIGN as FULLWIDTH NOT SIGN
    {0x2014, "\x81\x5C"},  // EM DASH as HORIZONTAL BAR
    {0x2016, "\x81\x61"},  // DOUBLE VERTICAL LINE as PARALLEL TO
    {0x203E, "\x7E"},      // OVERLINE as the tilde byte
    {0x2212, "\x81\x7C"},  // MINUS SIGN as FULLWIDTH HYPHEN-MINUS
    {0x301C, "\x81\x60"},  // WAVE DASH as FULLWIDTH TILDE
}};

std::string CharacterToUtf8(std::string_view character) {
  if (character.size() == 1 && IsUnmappedByte(static_cast<unsigned char>(character[0]))) {
    return std::string(kReplacementUtf8);
  }
  std::array<wchar_t, 2> wide{};
  const int length = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, character.data(),
                                         int(character.size()), wide.data(), int(wide.size()));
  if (length <= 0) return std::string(kReplacementUtf8);
  return Utf8FromWide(std::wstring_view(wide.data(), std::size_t(length)));
}

// The code point of a whole UTF-8 sequence; nothing when it is broken: cut short, with a
// wrong continuation byte, longer than needed, a surrogate or beyond U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view sequence) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
  const unsigned char lead = byte(0);
  std::size_t expected = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  if (lead < 0x80) return lead;
  if (lead >= 0xC2 && lead < 0xE0) expected = 2, code_point = lead & 0x1F, smallest = 0x80;
  if (lead >= 0xE0 && lead < 0xF0) expected = 3, code_point = lead & 0x0F, smallest = 0x800;
  if (lead >= 0xF0 && lead < 0xF5) expected = 4, code_point = lead & 0x07, smallest = 0x10000;
  if (expected == 0 || sequence.size() != expected) return std::nullopt;
  for (std::size_t i = 1; i < expected; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  if (code_point < smallest || code_point > 0x10FFFF) return std::nullopt;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return std::nullopt;
  return code_point;
}

// The Shift-JIS bytes of one code point; nothing when the code page has no exact form of it.
std::optional<std::string> CodePointToShiftJis(char32_t code_point) {
  if (code_point < 0x80) return std::string(1, char(code_point));
  if (IsUnmappedCodePoint(code_point)) return std::nullopt;
  for (const OneWayForm& form : kOneWayForms) {
    if (form.code_point == code_point) return std::string(form.bytes);
  }
  std::array<wchar_t, 2> wide{};
  int wide_length = 1;
  if (code_point < 0x10000) {
    wide[0] = wchar_t(code_point);
  } else {
    wide[0] = wchar_t(0xD800 + ((code_point - 0x10000) >> 10));
    wide[1] = wchar_t(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    wide_length = 2;
  }
  std::array<char, 4> bytes{};
  BOOL used_default = FALSE;
  // No "best fit": a character without a form of its own must not turn into a look-alike.
  const int length =
      WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length,
                          bytes.data(), int(bytes.size()), nullptr, &used_default);
  if (length <= 0 || used_default) return std::nullopt;
  return std::string(bytes.data(), std::size_t(length));
}

}  // namespace

std::string ToUtf8(std::string_view shift_jis) {
  std::string utf8;
  utf8.reserve(shift_jis.size() * 3 / 2);
  for (std::size_t offset = 0; offset < shift_jis.size();) {
    const std::size_t length = CharLengthAt(shift_jis, offset);
    const std::string_view character = shift_jis.substr(offset, length);
    if (length == 1 && static_cast<unsigned char>(character[0]) < 0x80) {
      utf8 += character;
    } else {
      utf8 += CharacterToUtf8(character);
    }
    offset += length;
  }
  return utf8;
}

std::string FromUtf8(std::string_view utf8) {
  std::string shift_jis;
  shift_jis.reserve(utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    const std::size_t length = utf8::SequenceLength(utf8, offset);
    const std::optional<char32_t> code_point = DecodeUtf8(utf8.substr(offset, length));
    const std::optional<std::string> bytes =
        code_point ? CodePointToShiftJis(*code_point) : std::nullopt;
    shift_jis += bytes ? *bytes : std::string(kReplacementShiftJis);
    offset += length;
  }
  return shift_jis;
}

}  // namespace kiv::sjis
