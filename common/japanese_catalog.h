#pragma once

// The Japanese catalog, po/ja.po compiled by msgfmt, built into the program: the bytes are
// written into a source file by the build (cmake/embed_catalog.cmake).

#include <cstdint>
#include <span>

namespace kiv {

std::span<const std::uint8_t> JapaneseCatalogBytes();

}  // namespace kiv
