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

#include <sanitizer/lsan_interface.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <system_error>

#include "demo_folder.h"
#include "fuzz_support.h"
#include "handheld/glyph_font.h"
#include "platform/headless/headless_platform.h"
#include "scenario/monitor.h"
#include "tools/midi_writer.h"

namespace {

using kiv::fuzz::Violated;
using kiv::platform::Key;

constexpr std::uint64_t kDeadlineMs = 10'000;
constexpr std::uint64_t kPumpLimit = 5'000;
constexpr std::size_t kHoldBytes = 4;
constexpr int kKeyCount = 9;

using kiv::fuzz::DemoFolder;

const std::filesystem::path& ScenarioFolder() {
  static const DemoFolder folder;
  return folder.path();
}

// The text face is opened once per process, as a program that plays one run after another
// keeps it: opening the font for every input was most of what an input cost. Glyphs are the
// same whichever run made them, so no input reaches the next through them.
//
// Looking up the font loads fontconfig's configuration, which loses a few small blocks that
// nothing can free; allocations made under this one lookup are not reported as leaks. The unit
// tests, which open the font for every run, still report any font object our code forgets.
//
// Every character the interpreter can print is rasterised up front, at the one size it prints
// in: a glyph first drawn under some input would stay in the shared cache, and libFuzzer,
// seeing more allocations than frees, would check that input for leaks, which costs more than
// the input itself.
kiv::handheld::GlyphFont& SharedFont() {
  static kiv::handheld::GlyphFont* const font = [] {
    const __lsan::ScopedDisabler load_once;
    static kiv::handheld::GlyphFont opened;
    return &opened;
  }();
  static const bool warmed = [] {
    constexpr int kPrintedPoints = 13;
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
      const char single = char(byte);
      font->GlyphFor(std::string_view(&single, 1), kPrintedPoints);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (lead > 0x9F && lead < 0xE0) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const char pair[2] = {char(lead), char(trail)};
        font->GlyphFor(std::string_view(pair, 2), kPrintedPoints);
      }
    }
    return true;
  }();
  (void)warmed;
  return *font;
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
  // Waits take the turns a desktop's waits take, not one a virtual millisecond: a run that
  // ends at the error screen's wait for A costs a few turns, not ten thousand.
  platform.SetPaceToNextEvent();
  std::uint64_t from = 0;
  for (unsigned i = 0; i < hold_count && at + kHoldBytes <= size; ++i, at += kHoldBytes) {
    from += std::uint64_t(data[at]) * 10;
    const std::uint64_t length = 4 + std::uint64_t(data[at + 1]) * 4;
    platform.HoldKeys(from, from + length, KeysOf(data[at + 2] | data[at + 3] << 8));
  }

  kiv::fuzz::WriteFile(folder / "kiv_sce.txt", kiv::fuzz::AsText(data + at, size - at));
  std::error_code ignored;
  std::filesystem::remove(folder / "kivdata.dat", ignored);  // each input starts unsaved

  const int status = kiv::scenario::RunMonitor(platform, folder, {}, {}, &SharedFont());

  // The bounds end the run through the close request of the pump that reaches them; a pad
  // poll may let a millisecond or two pass before that pump.
  if (platform.PumpCount() > kPumpLimit || platform.Clock().Elapsed() > kDeadlineMs + 4) {
    Violated("the run went on past its bounds");
  }
  // Failures end the run with a non-zero status after telling the player once: a script
  // error on the error screen with its one line (status 1 after A, 0 when closed there), an
  // uncaught failure in an error box, a save that cannot be loaded in a warning box.
  const std::size_t boxes = platform.MessageBoxes().size();
  const std::size_t lines = platform.ErrorLines().size();
  if (lines > 1) Violated("the error screen wrote more than one line");
  if (lines == 1) {
    if (boxes != 0) Violated("a run that showed the error screen also showed a message box");
    if (status != 0 && status != 1) Violated("the error screen ended with another status");
    return 0;
  }
  if (status != 0 && boxes != 1) Violated("a failed run did not show exactly one message box");
  if (status == 0 && boxes != 0) Violated("a run that ended cleanly showed a message box");
  return 0;
}
