// The application icon, drawn in code so that the executable carries no image files: a teal
// rounded square with a white "P".
#pragma once

#include <cstdint>

#include "config/app_context.hpp"

namespace pelvar::config {

// The icon at `size` x `size` pixels as raw RGBA, anti-aliased, transparent outside the square.
WindowIcon draw_application_icon(std::uint32_t size);

}  // namespace pelvar::config
