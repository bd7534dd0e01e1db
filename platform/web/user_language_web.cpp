#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "common/user_language.h"

namespace {

// The browser's first preferred language ("ja", "ja-JP", "en-US"), as a string the caller frees.
EM_JS(char*, kiv_host_language, (), {
  const name = (typeof navigator != "undefined" && navigator.language) || "";
  return stringToNewUTF8(name);
});

}  // namespace

namespace kiv {

std::string UserLanguageSetting() {
  const std::unique_ptr<char, decltype(&std::free)> name(kiv_host_language(), &std::free);
  std::string setting = name ? name.get() : "";
  // The browser writes a region after a hyphen ("ja-JP"), the locale's name after "_".
  for (char& c : setting) {
    if (c == '-') c = '_';
  }
  return setting;
}

}  // namespace kiv
