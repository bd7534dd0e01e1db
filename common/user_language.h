#pragma once

// Which language the user reads. On Linux it is the locale's language for messages, from the
// environment; on Windows the user's language of the system's own texts (user_language_posix.cpp,
// user_language_win32.cpp). No locale need be installed for it: only the name is looked at.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/messages.h"

namespace kiv {

// The system's name for the user's language, such as "ja_JP.UTF-8" or "ja"; empty when there
// is none.
std::string UserLanguageSetting();

// The language a name means: Japanese for "ja" and "ja_*" ("ja_JP.UTF-8", "ja.eucJP",
// "ja@..."), English for every other name.
Language LanguageOfSetting(std::string_view setting);

// The name of the messages' language in an environment, by the rule of the gettext tools: the
// locale is the first non-empty of LC_ALL, LC_MESSAGES and LANG; unless it is C or POSIX (or
// none), the first entry of LANGUAGE, a colon list of preferred languages, comes before it.
std::string LanguageFromEnvironment(
    const std::function<std::optional<std::string>(std::string_view name)>& variable);

}  // namespace kiv
