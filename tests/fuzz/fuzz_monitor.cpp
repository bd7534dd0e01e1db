// The whole monitor on the headless platform: one run of the interpreter over a fuzzed script,
// with a fuzzed schedule of held keys, in a folder that also holds the demo's pictures and
// music, so the script can reach every command.
//
// Property: every run ends, within a bounded number of pumps and of virtual milliseconds,
// without a crash or a sanitizer report; a failure is always told: a non-zero status comes
// with exactly one message box, a status of 0 with none.
//
// Input: byte 0 is the number of key holds; byte 1 picks the clock's start (0 starts at 0,
// others a little before the 32-bit clock wraps); then four bytes a hold: the gap after the
// previous hold's start (10 ms steps), the length (4 ms steps, plus 4 ms) and the keys held
// (two bytes, little-endian, bit i the key platform::Key(i)). The rest is kiv_sce.txt.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <system_error>

#include "demo_folder.h"
#include "fuzz_support.h"
#include "platform/headless/headless_platform.h"
#include "scenario/monitor.h"
#include "tools/midi_writer.h"

namespace {

using kiv::fuzz::Violated;
using kiv::platform::Key;

constexpr std::uint64_t kDeadlineMs = 10'000;
constexpr std::uint64_t kPumpLimit = 20'000;
constexpr std::size_t kHoldBytes = 4;
constexpr int kKeyCount = 9;

using kiv::fuzz::DemoFolder;

const std::filesystem::path& ScenarioFolder() {
  static const DemoFolder folder;
  return folder.path();
}

std::set<Key> KeysOf(unsigned bits) {
  std::set<Key> keys;
  for (int i = 0; i < kKeyCount; ++i) {
    if (bits & (1u << i)) keys.insert(Key(i));
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::filesystem::path& folder = ScenarioFolder();
  const unsigned hold_count = data[0];
  const unsigned clock_choice = data[1];
  std::size_t at = 2;

  kiv::platform::HeadlessPlatform platform(clock_choice == 0 ? 0 : 0u - clock_choice * 97u);
  platform.SetDeadline(kDeadlineMs);
  platform.SetPumpLimit(kPumpLimit);
  std::uint64_t from = 0;
  for (unsigned i = 0; i < hold_count && at + kHoldBytes <= size; ++i, at += kHoldBytes) {
    from += std::uint64_t(data[at]) * 10;
    const std::uint64_t length = 4 + std::uint64_t(data[at + 1]) * 4;
    platform.HoldKeys(from, from + length, KeysOf(data[at + 2] | data[at + 3] << 8));
  }

  kiv::fuzz::WriteFile(folder / "kiv_sce.txt", kiv::fuzz::AsText(data + at, size - at));
  std::error_code ignored;
  std::filesystem::remove(folder / "kivdata.dat", ignored);  // each input starts unsaved

  const int status = kiv::scenario::RunMonitor(platform, folder);

  // The bounds end the run through the close request of the pump that reaches them; a pad
  // poll may let a millisecond or two pass before that pump.
  if (platform.PumpCount() > kPumpLimit || platform.Clock().Elapsed() > kDeadlineMs + 4) {
    Violated("the run went on past its bounds");
  }
  // Failures end the run with a non-zero status after telling the player once: an uncaught
  // failure in an error box, a save that cannot be loaded in a warning box.
  const std::size_t boxes = platform.MessageBoxes().size();
  if (status != 0 && boxes != 1) Violated("a failed run did not show exactly one message box");
  if (status == 0 && boxes != 0) Violated("a run that ended cleanly showed a message box");
  return 0;
}
