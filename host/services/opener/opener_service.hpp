// The URL opener ("plugin:opener|open_url"): opens an address in the default browser when the
// scope of the request's grants allows it (https addresses only, and never with a program named
// by the page), and refuses it with "Not allowed to open url …" otherwise.
#pragma once

#include <memory>

#include "services/opener/url_launcher.hpp"
#include "shell/plugin.hpp"

namespace pelvar::services {

class OpenerService final : public shell::Plugin {
 public:
  explicit OpenerService(std::unique_ptr<UrlLauncher> launcher);

  std::string name() const override { return "opener"; }
  bool knows(std::string_view command) const override { return command == "open_url"; }
  // Hands a click on a link that would open a new window to the opener instead.
  std::string page_script() const override;
  void invoke(shell::InvokeRequest request, shell::Responder respond) override;

 private:
  std::unique_ptr<UrlLauncher> launcher_;
};

}  // namespace pelvar::services
