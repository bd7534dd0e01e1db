#pragma once

// Base64 (the standard alphabet, padded), how a page carries binary files in its text.

#include <string>
#include <string_view>

namespace kiv::publish {

std::string Base64(std::string_view bytes);

}  // namespace kiv::publish
