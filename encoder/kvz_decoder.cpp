/*
 * Recovers the script by applying the encoder's XOR a second time, which cancels the first.
 */
#include "encoder/kvz_decoder.h"

#include <cstdint>

#include "encoder/key_stream.h"
#include "encoder/kvz_format.h"

namespace kiv::encoder {

std::optional<std::string> DecodeKvz(std::string_view kvz) {
  if (kvz.empty()) return std::nullopt;
  const auto initial_key = std::uint8_t(static_cast<unsigned char>(kvz[0]) ^ HEADER_MASK);
  // A copy, decoded in place; a file of only the header gives an empty script, not nullopt.
  std::string script(kvz.substr(1));
  auto* bytes = reinterpret_cast<std::uint8_t*>(script.data());
  KeyStream(initial_key).Apply(bytes, bytes, script.size());
  return script;
}

}  // namespace kiv::encoder
