/*
 * Reads the language setting from the process environment, telling an unset variable (nullopt)
 * from an empty one.
 */
#include "common/user_language.h"

#include <cstdlib>

namespace kiv {

std::string UserLanguageSetting() {
  return LanguageFromEnvironment([](std::string_view name) -> std::optional<std::string> {
    // getenv needs a terminated string, which a string_view does not promise.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace kiv
