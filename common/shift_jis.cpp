#include "common/shift_jis.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

namespace kiv::sjis {

namespace {

// One iconv conversion descriptor, closed with its owner.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("the system cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `input` whole; a sequence that does not convert is replaced by `replacement` and
  // conversion goes on after `skip(input, offset)` bytes.
  template <typename Skip>
  std::string Convert(std::string_view input, std::string_view replacement, Skip skip) {
    std::string output;
    std::array<char, 256> buffer{};
    std::size_t offset = 0;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    while (offset < input.size()) {
      char* in = const_cast<char*>(input.data() + offset);
      std::size_t in_left = input.size() - offset;
      char* out = buffer.data();
      std::size_t out_left = buffer.size();
      const std::size_t result = iconv(handle_, &in, &in_left, &out, &out_left);
      const int error = errno;
      output.append(buffer.data(), buffer.size() - out_left);
      offset = input.size() - in_left;
      if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
        output.append(replacement);
        offset += skip(input, offset);
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return output;
  }

 private:
  iconv_t handle_;
};

std::size_t Utf8SequenceLength(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size() - offset);
}

}  // namespace

std::size_t CharLengthAt(std::string_view text, std::size_t offset) {
  if (offset + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[offset])) &&
      IsTrailByte(static_cast<unsigned char>(text[offset + 1]))) {
    return 2;
  }
  return 1;
}

std::vector<std::string_view> SplitCharacters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t length = CharLengthAt(text, offset);
    characters.push_back(text.substr(offset, length));
    offset += length;
  }
  return characters;
}

std::string ToUtf8(std::string_view shift_jis) {
  Converter converter("UTF-8", "CP932");
  return converter.Convert(shift_jis, "\xEF\xBF\xBD", [](std::string_view text, std::size_t at) {
    return CharLengthAt(text, at);
  });
}

std::string FromUtf8(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  return converter.Convert(utf8, "?", Utf8SequenceLength);
}

char32_t ToCodePoint(std::string_view character) {
  const std::string utf8 = ToUtf8(character);
  if (utf8.empty()) return U'\uFFFD';
  const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(utf8[i])); };
  const char32_t lead = byte(0);
  if (lead < 0x80) return lead;
  if (lead < 0xE0 && utf8.size() >= 2) return ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
  if (lead < 0xF0 && utf8.size() >= 3) {
    return ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  if (utf8.size() >= 4) {
    return ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
           (byte(3) & 0x3F);
  }
  return U'\uFFFD';
}

}  // namespace kiv::sjis
