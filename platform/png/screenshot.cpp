#include "platform/png/screenshot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

#include "common/messages.h"
#include "common/utf8_path.h"
#include "platform/file_replace.h"
#include "platform/png/png_image.h"
#include "platform/png/window_picture.h"

namespace kiv::platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "screen-";
constexpr std::string_view kExtension = ".png";
// Numbers above this are no pictures of ours (nobody takes a hundred million), so the next
// number can always be formed.
constexpr int kHighestNumber = 99'999'999;

// Whether `text` is `expected` in any case: Windows takes "SCREEN-0020.PNG" for the same file
// as "screen-0020.png", so a name in capitals holds its number as much as ours does.
bool SameLetters(std::string_view text, std::string_view expected) {
  return std::equal(text.begin(), text.end(), expected.begin(), expected.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

// The number of a picture's file name, or 0 for any other name.
int NumberOf(std::string_view name) {
  if (name.size() < kPrefix.size() + kExtension.size() ||
      !SameLetters(name.substr(0, kPrefix.size()), kPrefix) ||
      !SameLetters(name.substr(name.size() - kExtension.size()), kExtension)) {
    return 0;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kExtension.size());
  if (digits.size() < 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  const bool whole = error == std::errc() && end == digits.data() + digits.size();
  return whole && number <= kHighestNumber ? number : 0;
}

// One past the highest number among the pictures in the folder; 1 when there are none or the
// folder cannot be read (the write then says why).
int NextNumber(const fs::path& folder) {
  int highest = 0;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    highest = std::max(highest, NumberOf(Utf8FromPath(entry->path().filename())));
  }
  return highest + 1;
}

std::string OnOneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

std::string ScreenshotFileName(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string(kPrefix) + digits + std::string(kExtension);
}

fs::path WriteScreenshot(const fs::path& folder, std::span<const Pixel> screen) {
  if (screen.size() != std::size_t(kWindowWidth) * kWindowHeight) {
    throw std::runtime_error(TrFormat("the screen has {1} pixels", screen.size()));
  }
  const std::string png = EncodePng(WindowPicture(screen));
  if (png.empty()) throw std::runtime_error(std::string(Tr("the picture could not be encoded")));
  const int number = NextNumber(folder);
  // Past the highest number the next name would be one that the count no longer reads, so
  // every later picture would take that same name and write over the one before.
  if (number > kHighestNumber) {
    throw std::runtime_error(TrFormat("the folder {1} already holds {2}, the highest number",
                                      Utf8FromPath(folder), ScreenshotFileName(kHighestNumber)));
  }
  const fs::path file = folder / ScreenshotFileName(number);
  // Through a file beside it, renamed only once whole: a viewer watching the folder never
  // opens half a picture, and a full disk leaves nothing behind.
  ReplaceFileContents(file, png);
  return file;
}

std::function<void(std::span<const Pixel> screen)> ScreenshotsInto(fs::path folder,
                                                                   std::ostream& notices,
                                                                   std::string_view program_name) {
  return [folder = std::move(folder), &notices,
          name = std::string(program_name)](std::span<const Pixel> screen) {
    try {
      const fs::path file = WriteScreenshot(folder, screen);
      notices << name << ": " << TrFormat("screen written to {1}", Utf8FromPath(file)) << '\n';
    } catch (const std::exception& failure) {
      notices << name << ": "
              << TrFormat("no picture of the screen: {1}", OnOneLine(failure.what())) << '\n';
    }
  };
}

}  // namespace kiv::platform
