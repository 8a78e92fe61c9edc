// Glob matching for window labels and URL patterns: "*" matches any run of characters
// (including "/"), "?" exactly one character, everything else itself. Case-sensitive, and the
// pattern must cover the whole text.
#pragma once

#include <string_view>

namespace pelvar::config {

bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace pelvar::config
