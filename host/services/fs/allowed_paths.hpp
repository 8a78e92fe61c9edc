// The paths the text-file service may touch: exactly those the user picked in a native dialog
// during this run. The dialog service adds to the set; the file service only asks. Paths are
// compared as exact texts: folding "x/../" lexically could admit another file when "x" is a
// symbolic link. Only absolute paths are ever admitted.
#pragma once

#include <mutex>
#include <set>
#include <string>

namespace pelvar::services {

class AllowedPaths {
 public:
  void allow(const std::string& path);
  bool allows(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

}  // namespace pelvar::services
