#include "common/user_language.h"

namespace kiv {

Language LanguageOfSetting(std::string_view setting) {
  if (!setting.starts_with("ja")) return Language::English;
  const std::string_view rest = setting.substr(2);
  return rest.empty() || rest.front() == '_' || rest.front() == '.' || rest.front() == '@'
             ? Language::Japanese
             : Language::English;
}

std::string LanguageFromEnvironment(
    const std::function<std::optional<std::string>(std::string_view name)>& variable) {
  std::string locale;
  for (const std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = variable(name);
    if (value && !value->empty()) {
      locale = *value;
      break;
    }
  }
  // The C locale is English whatever LANGUAGE prefers, as in every program of the gettext
  // tools: "C.UTF-8" is C with UTF-8 text.
  const bool c_locale = locale.empty() || locale == "C" || locale == "POSIX" ||
                        locale.starts_with("C.") || locale.starts_with("POSIX.");
  if (c_locale) return locale;
  if (const auto preferred = variable("LANGUAGE"); preferred && !preferred->empty()) {
    const std::string first = preferred->substr(0, preferred->find(':'));
    if (!first.empty()) return first;
  }
  return locale;
}

}  // namespace kiv
