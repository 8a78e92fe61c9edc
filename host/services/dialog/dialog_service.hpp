// The dialog service ("plugin:dialog|open", "save"): shows the native open or save dialog and
// answers the chosen path, or null when the user cancelled. A chosen path becomes readable and
// writable through the text-file service for the rest of the run; nothing else ever does.
#pragma once

#include <memory>

#include "services/dialog/dialog_provider.hpp"
#include "services/fs/allowed_paths.hpp"
#include "shell/plugin.hpp"

namespace pelvar::services {

// The dialog the `options` argument describes (title, defaultPath, filters).
DialogRequest dialog_request(DialogRequest::Kind kind, const nlohmann::json& options);

class DialogService final : public shell::Plugin {
 public:
  DialogService(std::unique_ptr<DialogProvider> provider, std::shared_ptr<AllowedPaths> allowed);

  std::string name() const override { return "dialog"; }
  bool knows(std::string_view command) const override;
  void invoke(shell::InvokeRequest request, shell::Responder respond) override;

 private:
  std::unique_ptr<DialogProvider> provider_;
  std::shared_ptr<AllowedPaths> allowed_;
};

}  // namespace pelvar::services
