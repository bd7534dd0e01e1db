#include "common/shift_jis.h"

#include "common/messages.h"

// Conversions through the C library's iconv and its CP932 table.

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "common/utf8_sequence.h"

namespace kiv::sjis {

namespace {

// One iconv conversion descriptor, closed with its owner.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(TrFormat("the system cannot convert from {1} to {2}", from, to));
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

}  // namespace

std::string ToUtf8(std::string_view shift_jis) {
  Converter converter("UTF-8", "CP932");
  return converter.Convert(shift_jis, "\xEF\xBF\xBD", [](std::string_view text, std::size_t at) {
    return CharLengthAt(text, at);
  });
}

std::string FromUtf8(std::string_view utf8) {
  Converter converter("CP932", "UTF-8");
  return converter.Convert(utf8, "?", utf8::SequenceLength);
}

}  // namespace kiv::sjis
