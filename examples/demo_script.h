#pragma once

#include <string>

namespace kiv::demo {

// The demo scenario as the author writes it: Shift-JIS, CR LF line ends.
std::string DemoScript();

}  // namespace kiv::demo
