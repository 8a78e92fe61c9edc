// Test builds only: a dialog provider that answers from a script instead of asking a person, so
// that end-to-end tests can drive the backup dialogs.
#pragma once

#include <deque>
#include <mutex>
#include <string_view>

#include "services/dialog/dialog_provider.hpp"

namespace pelvar::services {

// Answers the dialogs in order from `script`: one answer per line, a path or the word "null" for
// a cancelled dialog. Once the script is used up, every dialog is cancelled.
class ScriptedDialogProvider final : public DialogProvider {
 public:
  explicit ScriptedDialogProvider(std::string_view script);
  void pick(DialogRequest request, std::function<void(DialogAnswer)> done) override;

 private:
  std::mutex mutex_;
  std::deque<DialogAnswer> answers_;
};

}  // namespace pelvar::services
