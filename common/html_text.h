#pragma once

// Text for an HTML page (the replay's index, a published page): what a name or a finding holds
// must never end the element or the attribute it stands in.

#include <string>
#include <string_view>

namespace kiv {

// HTML text: '&', '<', '>' and '"' as character references, every other byte as it is.
std::string HtmlText(std::string_view utf8);

}  // namespace kiv
