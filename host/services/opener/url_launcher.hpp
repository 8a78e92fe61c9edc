// What the URL opener asks of the desktop: open an address in the user's default browser. The
// real launcher goes through GIO without a shell; the test build can record addresses instead.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/error.hpp"

namespace pelvar::services {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // Starts opening `url`; `done` runs exactly once, on any thread, with the failure if any.
  virtual void launch(std::string url, std::function<void(Error)> done) = 0;
};

// g_app_info_launch_default_for_uri on the main thread.
std::unique_ptr<UrlLauncher> make_default_url_launcher();

// The launcher of this build: the default one, or in a test build with PELVAR_TEST_URL_LOG set,
// one that appends each address as a line to that file.
std::unique_ptr<UrlLauncher> make_url_launcher();

}  // namespace pelvar::services
