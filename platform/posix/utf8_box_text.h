#pragma once

// SDL's message boxes on X11 draw their text in the fonts of the C library's locale, and take
// the locale from the environment while a box is up. Where the user's locale is not generated
// on the machine (LANG=ja_JP.UTF-8 on a system that only has C.UTF-8), that fails and the box
// is drawn in the C locale, which has no characters beyond ASCII: a Japanese text, and the
// handheld's own texts, would show as an empty box. While one of these lives, the characters
// are UTF-8 (C.UTF-8, which every current glibc has) whenever the environment's locale cannot
// be had; the locale before it comes back at its end.

#include <clocale>
#include <string>

namespace kiv::platform {

class Utf8BoxText {
 public:
  Utf8BoxText() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    if (current != nullptr) before_ = current;
    if (std::setlocale(LC_ALL, "") == nullptr && std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
      std::setlocale(LC_CTYPE, "C.utf8");
    }
  }
  ~Utf8BoxText() {
    if (!before_.empty()) std::setlocale(LC_ALL, before_.c_str());
  }
  Utf8BoxText(const Utf8BoxText&) = delete;
  Utf8BoxText& operator=(const Utf8BoxText&) = delete;

 private:
  std::string before_;
};

}  // namespace kiv::platform
