#include "services/error.hpp"

#include <cerrno>
#include <cstring>

namespace pelvar::services {

// Gives, for example, "write failed: No space left on device" for ENOSPC.
std::string system_error_text(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace pelvar::services
