#pragma once

// gzip compression, for the files a published page carries: the page unpacks them with the
// browser's own DecompressionStream.

#include <string>
#include <string_view>

namespace kiv::platform {

// The bytes as one gzip member at the best compression.
std::string GzipCompress(std::string_view bytes);

}  // namespace kiv::platform
