#pragma once

// The author's pictures of the screen (F12): PNG files of the 256 x 176 window, the greys as
// they are, beside the script as screen-0001.png, screen-0002.png and so on, each new one
// numbered one past the highest already there, so the pictures of a session sort in the order
// they were taken and none is ever written over.

#include <filesystem>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kiv::platform {

// The name of the picture numbered `number`: "screen-0001.png".
std::string ScreenshotFileName(int number);

// Writes the screen (kWindowWidth x kWindowHeight pixels) as the next picture in `folder` and
// returns its path. Throws std::runtime_error, naming the file and the reason, when it cannot
// be written; a failed write leaves no file behind.
std::filesystem::path WriteScreenshot(const std::filesystem::path& folder,
                                      std::span<const Pixel> screen);

// What the monitor's program does on F12, as the monitor's screenshot handler: writes the
// picture into `folder` and says its path in one line on `notices`, headed by `program_name`;
// a picture that cannot be written is one line there as well, never a failure of the run.
std::function<void(std::span<const Pixel> screen)> ScreenshotsInto(std::filesystem::path folder,
                                                                   std::ostream& notices,
                                                                   std::string_view program_name);

}  // namespace kiv::platform
