/*
 * Parses the whole script into a queue up front, then each pick takes one answer from the front
 * and reports it before returning.
 */
#include "services/dialog/scripted_dialog_provider.hpp"

#include <string>

namespace pelvar::services {

ScriptedDialogProvider::ScriptedDialogProvider(std::string_view script) {
  while (!script.empty()) {
    const std::size_t end = script.find('\n');
    const std::string_view line = script.substr(0, end);
    // Blank lines give no answer: "/tmp/a.json", a blank line and "null" queue one path and one
    // cancellation.
    if (!line.empty()) answers_.push_back(line == "null" ? DialogAnswer() : DialogAnswer(std::string(line)));
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
  }
}

void ScriptedDialogProvider::pick(DialogRequest, std::function<void(DialogAnswer)> done) {
  DialogAnswer answer;
  {
    std::lock_guard lock(mutex_);
    if (!answers_.empty()) {
      answer = std::move(answers_.front());
      answers_.pop_front();
    }
  }
  // Called after the lock is released, so the callback may itself call pick().
  done(std::move(answer));
}

}  // namespace pelvar::services
