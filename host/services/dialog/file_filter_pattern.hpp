// The name pattern by which the native chooser lists the files of one extension.
#pragma once

#include <string>
#include <string_view>

namespace pelvar::services {

// A glob pattern for names ending in "." + `extension` (given without the dot), its letters in
// either case.
std::string extension_pattern(std::string_view extension);

}  // namespace pelvar::services
