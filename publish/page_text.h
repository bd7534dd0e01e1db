#pragma once

// Text put into the published page: JSON strings inside its <script> elements and HTML text
// in its title, escaped so that nothing a name holds can end the element it stands in.

#include <string>
#include <string_view>

namespace kiv::publish {

// A JSON string literal, quotes included, of UTF-8 text: '"', '\' and control characters
// escaped, and '<', '>' and '&' as \u escapes, so that "</script>" never appears.
std::string JsonString(std::string_view utf8);

// Script text safe inside a <script> element: every "</" written "<\/", the same string to
// the script wherever it stands in a literal.
std::string ScriptText(std::string_view script);

// `page` with its one `marker` replaced by `text`; throws std::runtime_error when the page has
// no such marker.
std::string ReplaceMarker(std::string page, std::string_view marker, std::string_view text);

}  // namespace kiv::publish
