#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kiv::demo {

// The demo's full-screen pictures, 128 x 88 in the handheld's four greys, as BMP files of
// several kinds (palette, run-length encoded, true colour), so the demo also shows that every
// usual kind loads: file name and bytes.
std::vector<std::pair<std::string, std::string>> DemoPictures();

}  // namespace kiv::demo
