#include "common/user_language.h"

#include <windows.h>

namespace kiv {

// The language of the system's own texts for this user (its menus, its message boxes), which a
// user picks in the settings; not the format of dates and numbers, which many set apart.
std::string UserLanguageSetting() {
  const LANGID language = GetUserDefaultUILanguage();
  return PRIMARYLANGID(language) == LANG_JAPANESE ? "ja" : "en";
}

}  // namespace kiv
