// The text-file service ("plugin:fs|read_text_file", "write_text_file"): reads and writes only the
// paths that the dialog service admitted, and refuses every other path with "forbidden path: ".
// A write replaces the file through a synced temporary file, so a failed write never leaves a
// truncated backup behind.
#pragma once

#include <memory>

#include "services/fs/allowed_paths.hpp"
#include "shell/plugin.hpp"

namespace pelvar::services {

class FsService final : public shell::Plugin {
 public:
  explicit FsService(std::shared_ptr<const AllowedPaths> allowed);

  std::string name() const override { return "fs"; }
  bool knows(std::string_view command) const override;
  void invoke(shell::InvokeRequest request, shell::Responder respond) override;

 private:
  shell::InvokeResponse read_text_file(const shell::InvokeRequest& request) const;
  shell::InvokeResponse write_text_file(const shell::InvokeRequest& request) const;

  std::shared_ptr<const AllowedPaths> allowed_;
};

}  // namespace pelvar::services
