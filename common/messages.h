#pragma once

// Every text the programs show a person goes through Tr (a text as it stands) or TrFormat (a
// text with values in it), in the user's language: Japanese for a Japanese user, English
// otherwise. The English text is the key of its translation in po/ja.po, the one catalog of the
// programs' texts, which the build compiles and carries inside every program, so a machine with
// no Japanese locale and a Windows program alone in its folder speak Japanese alike.
//
// Values stand in a text as {1}, {2}, ... in the order they are given, because Japanese puts
// them in another order than English does. The handheld's own texts (its error screen, the
// notices, the window's caption) are the handheld's and are never looked up here.

#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace kiv {

enum class Language { English, Japanese };

// Marks a text for the catalog where it is kept before it is shown (a table, a constant):
// the text is looked up where it is shown, with Tr.
constexpr std::string_view TrMark(std::string_view english) {
  return english;
}

// The text in the user's language; the English itself when the catalog has no translation.
std::string_view Tr(std::string_view english);

// `pattern` with each {N} replaced by the Nth of `values`, counted from 1. A brace that opens no
// such place, or names a value that is not given, stays as it is.
std::string Substitute(std::string_view pattern, std::span<const std::string> values);

namespace messages_detail {
inline std::string ValueText(std::string_view text) {
  return std::string(text);
}
template <typename Number>
requires std::is_arithmetic_v<Number> &&(!std::same_as<Number, char>)std::string
    ValueText(Number number) {
  return std::to_string(number);
}
}  // namespace messages_detail

// The text in the user's language with the values in their places.
template <typename... Values>
requires(sizeof...(Values) > 0) std::string
    TrFormat(std::string_view english, const Values&... values) {
  const std::string texts[] = {messages_detail::ValueText(values)...};
  return Substitute(Tr(english), texts);
}

// The language of this run: chosen on first use from the user's setting (user_language.h).
Language CurrentLanguage();

// Speaks `language` while it lives, then the language before it again: for tests, which look
// at both languages in one process.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(Language language);
  ~ScopedLanguage();
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  Language before_;
};

}  // namespace kiv
