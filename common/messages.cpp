/*
 * Looks texts up in a catalog and puts values into them, with language and catalog held in one
 * state per process. A catalog that cannot be read leaves the optional empty, and Tr then falls
 * back to the English it was given.
 */
#include "common/messages.h"

#include <optional>

#include "common/japanese_catalog.h"
#include "common/mo_catalog.h"
#include "common/user_language.h"

namespace kiv {

namespace {

// The one state of the messages of a run: the language chosen and the catalog that speaks it.
struct Messages {
  Language language = LanguageOfSetting(UserLanguageSetting());
  std::optional<MoCatalog> japanese = MoCatalog::Read(JapaneseCatalogBytes());
};

Messages& ThisRun() {
  // Built on the first call, so use during another file's static initialization still finds it
  // ready.
  static Messages messages;
  return messages;
}

}  // namespace

std::string_view Tr(std::string_view english) {
  const Messages& messages = ThisRun();
  if (messages.language != Language::Japanese || !messages.japanese) return english;
  return messages.japanese->Find(english).value_or(english);
}

std::string Substitute(std::string_view pattern, std::span<const std::string> values) {
  std::string out;
  out.reserve(pattern.size() + 32);
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t open = pattern.find('{', at);
    if (open == std::string_view::npos) break;
    out.append(pattern, at, open - at);
    std::size_t end = open + 1;
    std::size_t number = 0;
    // At most three digits are read, so the number cannot overflow; "{1000}" meets a digit where
    // "}" is needed and stays as written.
    while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' && end - open < 4) {
      number = number * 10 + std::size_t(pattern[end] - '0');
      ++end;
    }
    if (end > open + 1 && end < pattern.size() && pattern[end] == '}' && number >= 1 &&
        number <= values.size()) {
      // The value goes straight to the output and is not scanned, so braces inside it stay
      // literal.
      out += values[number - 1];
      at = end + 1;
    } else {
      out += '{';
      // Only the brace is passed over, so "{{1}" still fills in the {1}.
      at = open + 1;
    }
  }
  if (at < pattern.size()) out.append(pattern, at);
  return out;
}

Language CurrentLanguage() {
  return ThisRun().language;
}

ScopedLanguage::ScopedLanguage(Language language) : before_(ThisRun().language) {
  ThisRun().language = language;
}

ScopedLanguage::~ScopedLanguage() {
  ThisRun().language = before_;
}

}  // namespace kiv
