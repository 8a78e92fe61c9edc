/*
 * Guards the set of admitted paths with one mutex, as dialog callbacks may run on any thread.
 */
#include "services/fs/allowed_paths.hpp"

#include <filesystem>

namespace pelvar::services {

void AllowedPaths::allow(const std::string& path) {
  // Relative paths are dropped silently.
  if (!std::filesystem::path(path).is_absolute()) return;
  std::lock_guard lock(mutex_);
  paths_.insert(path);
}

bool AllowedPaths::allows(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return paths_.contains(path);
}

}  // namespace pelvar::services
