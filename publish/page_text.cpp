/*
 * Escapes text and splices it into the page. Escaping goes byte by byte, which suits UTF-8 because
 * the bytes looked for are ASCII and never occur inside a multi-byte sequence.
 */
#include "publish/page_text.h"

#include <stdexcept>

#include "common/messages.h"

namespace kiv::publish {

std::string JsonString(std::string_view utf8) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      out += "\\u00";
      out.push_back(kDigits[byte >> 4]);
      out.push_back(kDigits[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

std::string ScriptText(std::string_view script) {
  std::string out;
  out.reserve(script.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    out.push_back(script[i]);
    // The backslash lands between the '<' just copied and the '/' the next turn copies.
    if (script[i] == '<' && i + 1 < script.size() && script[i + 1] == '/') out.push_back('\\');
  }
  return out;
}

std::string ReplaceMarker(std::string page, std::string_view marker, std::string_view text) {
  // The first occurrence is the one replaced.
  const std::size_t at = page.find(marker);
  if (at == std::string::npos) {
    throw std::runtime_error(TrFormat("the page template has no {1}", marker));
  }
  page.replace(at, marker.size(), text);
  return page;
}

}  // namespace kiv::publish
