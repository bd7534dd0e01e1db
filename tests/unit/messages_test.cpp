// The texts for people: the catalog's reader, the values' places, the choice of language.

#include "common/messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/japanese_catalog.h"
#include "common/mo_catalog.h"
#include "common/user_language.h"

namespace kiv {
namespace {

// A catalog of two texts as msgfmt lays one out (the header's empty text first), little- or
// big-endian, written by hand byte for byte.
std::vector<std::uint8_t> TwoTextCatalog(bool big_endian) {
  // The fixed part is 76 bytes: seven header words (28), then two tables of three length and
  // offset pairs (24 each). The 19 bytes of text follow, so the file is 95 bytes long. Changing a
  // text means working out the lengths and offsets after it again.
  std::vector<std::uint8_t> bytes;
  const auto word = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      // The magic 0x950412de goes out as DE 12 04 95 with shifts 0, 8, 16, 24, and as 95 04 12 DE
      // with shifts 24, 16, 8, 0. A reader tells the byte order from these four bytes.
      const int shift = big_endian ? 24 - 8 * i : 8 * i;
      bytes.push_back(std::uint8_t(value >> shift));
    }
  };
  // magic, revision, count, originals at 28, translations at 52, no hash table
  word(0x950412de);
  word(0);
  word(3);
  word(28);
  word(52);
  // The size and the offset of the hash table, both zero.
  word(0);
  word(0);
  // originals: "" at 76, "cat" at 77, "dog" at 81
  word(0), word(76), word(3), word(77), word(3), word(81);
  // translations: header at 85, "neko" at 89, "" (untranslated) at 94
  word(3), word(85), word(4), word(89), word(0), word(94);
  // The length 19 has to be given: the literal starts with a NUL, and a view made from the pointer
  // alone would be empty. Each text ends in a NUL that its table length leaves out, so "cat" has
  // length 3 but "dog" starts four bytes later, at 81.
  for (const char c : std::string_view("\0cat\0dog\0h:x\0neko\0\0", 19)) bytes.push_back(c);
  return bytes;
}

TEST(MoCatalogTest, ReadsBothByteOrdersAndSkipsHeaderAndEmptyTranslations) {
  for (const bool big_endian : {false, true}) {
    const std::vector<std::uint8_t> bytes = TwoTextCatalog(big_endian);
    const auto catalog = MoCatalog::Read(bytes);
    ASSERT_TRUE(catalog) << big_endian;
    // Three entries are in the file, but the header and the untranslated "dog" are not kept.
    EXPECT_EQ(catalog->size(), 1u);
    EXPECT_EQ(catalog->Find("cat"), "neko");
    EXPECT_FALSE(catalog->Find("dog"));  // an empty translation means the English
    EXPECT_FALSE(catalog->Find(""));
    // A mere beginning of a known text must not match.
    EXPECT_FALSE(catalog->Find("ca"));
  }
}

TEST(MoCatalogTest, RefusesDamagedBytesWithoutReadingPastThem) {
  const std::vector<std::uint8_t> whole = TwoTextCatalog(false);
  // Every cut short of the whole file leaves a table or a text that reaches past the end.
  for (std::size_t size = 0; size + 1 < whole.size(); ++size) {
    // The sizes run from 0 to 93. A cut to 94 bytes is left out, since it loses only the NUL
    // behind the empty last translation, and that text of length 0 at offset 94 would still lie
    // within the file.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
    EXPECT_FALSE(MoCatalog::Read(cut)) << size;
  }
  std::vector<std::uint8_t> wrong_magic = whole;
  // One flipped bit makes the magic wrong in either byte order.
  wrong_magic[0] ^= 1;
  EXPECT_FALSE(MoCatalog::Read(wrong_magic));
  std::vector<std::uint8_t> huge_count = whole;
  // Bytes 8 to 11 hold the count. At 0xFFFFFFFF entries of 8 bytes each, the size of a table no
  // longer fits in 32 bits, so a bounds check that multiplies in 32 bits would wrap.
  huge_count[8] = huge_count[9] = huge_count[10] = huge_count[11] = 0xFF;
  EXPECT_FALSE(MoCatalog::Read(huge_count));
  std::vector<std::uint8_t> text_past_end = whole;
  // The first entry's length is at 28 and its offset at 32. The offset goes from 76 to 240 in a
  // file of 95 bytes, which must be refused although the text there has length 0.
  text_past_end[32] = 0xF0;  // the first original's offset
  EXPECT_FALSE(MoCatalog::Read(text_past_end));
}

TEST(MessagesTest, BuiltInCatalogIsReadable) {
  // The catalog compiled into the program goes through the same reader, so damaged bytes there
  // fail here and not as silently missing translations.
  const auto catalog = MoCatalog::Read(JapaneseCatalogBytes());
  ASSERT_TRUE(catalog);
  EXPECT_GT(catalog->size(), 0u);
}

TEST(MessagesTest, SubstitutesNumberedPlacesInAnyOrder) {
  // With two values only {1} and {2} are places. Any other brace text stays as it is, and in
  // "{{1}}" just the inner part is replaced, which leaves "{one}".
  const std::vector<std::string> values = {"one", "two"};
  const std::map<std::string, std::string> cases = {
      {"{1} and {2}", "one and two"},
      {"{2}の{1}", "twoのone"},
      {"{1}{1}", "oneone"},
      {"no places", "no places"},
      {"{3} is not given", "{3} is not given"},
      {"{0} counts from 1", "{0} counts from 1"},
      {"{} {x} {1", "{} {x} {1"},
      {"{{1}}", "{one}"},
      {"ends with {", "ends with {"},
      {"", ""},
  };
  for (const auto& [pattern, expected] : cases) {
    EXPECT_EQ(Substitute(pattern, values), expected) << pattern;
  }
  EXPECT_EQ(TrFormat("{1} of {2}", 3, std::string("five")), "3 of five");
}

TEST(MessagesTest, LanguageOfASettingName) {
  // "ja" counts only as the whole language part, ended by "_", ".", "@" or the end of the name, so
  // "jam" is English. A list such as "fr_FR:ja" is not searched for a later "ja".
  const std::map<std::string, Language> cases = {
      {"ja", Language::Japanese},
      {"ja_JP.UTF-8", Language::Japanese},
      {"ja_JP", Language::Japanese},
      {"ja.eucJP", Language::Japanese},
      {"ja@cjknarrow", Language::Japanese},
      {"jam", Language::English},
      {"en_US.UTF-8", Language::English},
      {"C.UTF-8", Language::English},
      {"", Language::English},
      {"fr_FR:ja", Language::English},
  };
  for (const auto& [setting, language] : cases) {
    EXPECT_EQ(LanguageOfSetting(setting), language) << setting;
  }
}

// The first of LC_ALL, LC_MESSAGES and LANG that is not empty gives the locale. LANGUAGE then
// replaces it with its first entry, "ja" for "ja:en", unless that entry is empty or the locale is
// C or not set at all.
TEST(MessagesTest, LanguageFromTheEnvironmentInGettextsOrder) {
  using Environment = std::map<std::string, std::string, std::less<>>;
  const std::vector<std::pair<Environment, std::string>> cases = {
      {{}, ""},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, "en_GB.UTF-8"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "ja_JP"}}, "ja_JP"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, "ja_JP.UTF-8"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, "ja"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ":ja"}}, "en_US.UTF-8"},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, "en_US.UTF-8"},
      // The C locale is English whatever LANGUAGE asks for; so is no locale at all.
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "ja"}}, "C.UTF-8"},
      {{{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, "C"},
      {{{"LANGUAGE", "ja"}}, ""},
  };
  for (const auto& [environment, expected] : cases) {
    const auto variable = [&environment](std::string_view name) -> std::optional<std::string> {
      // The map's std::less<> lets find take the string_view without building a string. An unset
      // variable comes back as nullopt and an empty one as "", and the rows with an empty LC_ALL
      // or LANGUAGE check that both are passed over.
      const auto found = environment.find(name);
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
    std::string shown;
    for (const auto& [name, value] : environment) shown += name + "=" + value + " ";
    EXPECT_EQ(LanguageFromEnvironment(variable), expected) << shown;
  }
}

TEST(MessagesTest, TranslatesInJapaneseOnlyAndFallsBackToTheEnglish) {
  {
    // The inner block ends this object before the English one is made, so the two language choices
    // never overlap.
    const ScopedLanguage japanese(Language::Japanese);
    EXPECT_EQ(CurrentLanguage(), Language::Japanese);
    EXPECT_EQ(Tr("the disk is full"), "ディスクがいっぱいです");
    EXPECT_EQ(Tr("a text the catalog does not have"), "a text the catalog does not have");
  }
  const ScopedLanguage english(Language::English);
  EXPECT_EQ(Tr("the disk is full"), "the disk is full");
}

}  // namespace
}  // namespace kiv
