#pragma once

// Reads kiv_sce.kvz back into the script, as the handheld does: K0 from the header byte, then
// the same key stream the encoder XORed over the script. The published page carries the
// scenario in this form and its player decodes it in memory.

#include <optional>
#include <string>
#include <string_view>

namespace kiv::encoder {

// The script of a kvz file; nothing for an empty file, which has no header.
std::optional<std::string> DecodeKvz(std::string_view kvz);

}  // namespace kiv::encoder
