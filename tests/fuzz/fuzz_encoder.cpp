// The scenario encoder over a fuzzed kiv_sce.txt in a temporary folder.
//
// Properties: the run succeeds with one message; kiv_sce.kvz is exactly one byte longer than
// the script, and the handheld's rule (K0 = byte 0 XOR HEADER_MASK, then before each further
// byte the key moves on by KEY_STEP within a byte, and the byte XOR the key is the text)
// gives the script back byte for byte; no other file (a partial one) is left beside them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "encoder/kvz_format.h"
#include "encoder/scenario_encoder.h"
#include "fuzz_support.h"

namespace {

using kiv::fuzz::Violated;

class CountingReporter : public kiv::encoder::Reporter {
 public:
  void Show(const kiv::encoder::Message& message) override {
    ++shown;
    failed = message.is_failure;
  }
  int shown = 0;
  bool failed = false;
};

std::string Decoded(const std::string& encoded) {
  std::uint8_t key = std::uint8_t(encoded.at(0)) ^ kiv::encoder::HEADER_MASK;
  std::string text;
  for (std::size_t i = 1; i < encoded.size(); ++i) {
    key = std::uint8_t((key + kiv::encoder::KEY_STEP) % 256);
    text.push_back(char(std::uint8_t(encoded[i]) ^ key));
  }
  return text;
}

const std::filesystem::path& ScenarioFolder() {
  static const kiv::fuzz::TempFolder folder;
  return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = ScenarioFolder();
  const std::string script(kiv::fuzz::AsText(data, size));
  kiv::fuzz::WriteFile(folder / "kiv_sce.txt", script);

  CountingReporter reporter;
  const int status = kiv::encoder::EncodeScenario(folder, reporter);
  if (status != kiv::encoder::kEncodeSucceeded || reporter.shown != 1 || reporter.failed) {
    Violated("encoding a readable script did not succeed with one message");
  }
  const std::string encoded = kiv::fuzz::ReadFile(folder / "kiv_sce.kvz");
  if (encoded.size() != script.size() + 1) Violated("the encoded file is not one byte longer");
  if (Decoded(encoded) != script) Violated("the encoded file does not decode to the script");
  const auto entries = std::distance(std::filesystem::directory_iterator(folder),
                                     std::filesystem::directory_iterator());
  if (entries != 2) Violated("a file other than the script and the encoded one was left");
  return 0;
}
