// The bytes of kiv_sce.kvz as handhelds in the field read them. The expected file below was made
// once by running txt2kvz over the script below and is pasted in as it came out: it must never
// change, whatever the encoder's code turns into. Nothing here uses the encoder's own constants.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoder/kvz_decoder.h"
#include "encoder/scenario_encoder.h"
#include "temp_folder.h"

namespace kiv::testing {
namespace {

// A short scenario as an author on Windows writes it: CR LF line ends, Shift-JIS full-width
// text (表 ends in the byte of a backslash), half-width katakana. 74 bytes, so the key wraps
// past 255 three times.
constexpr std::string_view kScript =
    "*init\r\n"
    "/fill\r\n"
    "1\r\n"
    "/msg\r\n"
    // ようこそ、表示テスト。\n
    "\x82\xE6\x82\xA4\x82\xB1\x82\xBB\x81\x41\x95\x5C\x8E\xA6\x83\x65\x83\x58\x83\x67\x81\x42"
    "\\n\r\n"
    // ABC ｶﾀｶﾅ 123
    "ABC \xB6\xC0\xB6\xC5 123\r\n"
    "//\r\n"
    "/exit\r\n";

// kiv_sce.kvz of kScript, from txt2kvz.
constexpr std::string_view kEncodedHex =
    "E3 7B 35 09 1B 09 85 99 B1 CF DD D3 A6 D8 EA DA"
    "FB 0B 23 7A 51 4A 35 49 CC BF E6 CB F8 34 12 20"
    "27 F0 29 9B 5C 7B 6B 96 7D 51 97 78 AB 77 1C 25"
    "5B 6B 2D 35 C1 AD 2E 63 18 7C E4 FE E8 D6 FD F1"
    "29 3E 11 2D 1D 58 30 3A 2A 64 7E";

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (char c : hex) {
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(std::uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string Hex(std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

class SilentReporter final : public encoder::Reporter {
 public:
  void Show(const encoder::Message&) override {}
};

std::vector<std::uint8_t> EncodeOnce(std::string_view script) {
  TempFolder folder;
  folder.Write("kiv_sce.txt", script);
  SilentReporter reporter;
  EXPECT_EQ(encoder::EncodeScenario(folder.path(), reporter), 0);
  const std::string encoded = folder.Read("kiv_sce.kvz");
  return {encoded.begin(), encoded.end()};
}

TEST(KvzFileBytes, ScriptGivesExactlyTheFileHandheldsRead) {
  ASSERT_EQ(kScript.size(), 74u);
  const std::vector<std::uint8_t> expected = FromHex(kEncodedHex);
  ASSERT_EQ(expected.size(), 75u);
  const std::vector<std::uint8_t> encoded = EncodeOnce(kScript);
  ASSERT_EQ(encoded.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(Hex(encoded[i]), Hex(expected[i])) << "first difference at byte " << i;
  }
}

TEST(KvzFileBytes, HeaderAndKeysAreTheFormatsFixedValues) {
  // The reader's rule with its values written out: K0 = byte 0 XOR 0xA5, and the key moves on
  // by 0x0B before every text byte, wrapping within a byte.
  const std::vector<std::uint8_t> encoded = EncodeOnce(kScript);
  ASSERT_EQ(encoded.size(), kScript.size() + 1);
  EXPECT_EQ(Hex(encoded[0]), "E3");  // K0 = 0x46
  struct Key {
    std::size_t byte;
    std::string_view key;
  };
  for (const Key& expected : {Key{1, "51"}, Key{2, "5C"}, Key{3, "67"}, Key{4, "72"},
                              // the last key before the first wrap, and 0xF6 + 0x0B - 0x100
                              Key{16, "F6"}, Key{17, "01"}}) {
    const auto key = std::uint8_t(encoded[expected.byte] ^ kScript[expected.byte - 1]);
    EXPECT_EQ(Hex(key), expected.key) << "the key of byte " << expected.byte;
  }
}

TEST(KvzFileBytes, TheFileHandheldsReadDecodesToItsScript) {
  const std::vector<std::uint8_t> file = FromHex(kEncodedHex);
  const auto script = encoder::DecodeKvz(std::string(file.begin(), file.end()));
  ASSERT_TRUE(script);
  EXPECT_EQ(*script, kScript);
  // Only the header: an empty script. No header at all: no file to decode.
  EXPECT_EQ(encoder::DecodeKvz(std::string(1, char(file[0]))), std::string());
  EXPECT_FALSE(encoder::DecodeKvz(""));
}

}  // namespace
}  // namespace kiv::testing
