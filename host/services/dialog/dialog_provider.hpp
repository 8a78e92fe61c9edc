// What the dialog service asks of the desktop: show an open or save dialog and report the chosen
// path, or nothing when the user cancelled. The real provider is GTK's native file chooser; the
// test build can substitute a scripted one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelvar::services {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot, e.g. "json"
};

struct DialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string title;
  std::string default_path;  // a bare name pre-fills the save dialog's name; a path also its folder
  std::vector<FileFilter> filters;
};

using DialogAnswer = std::optional<std::string>;

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  // Shows the dialog without blocking the caller; `done` runs exactly once, on any thread.
  virtual void pick(DialogRequest request, std::function<void(DialogAnswer)> done) = 0;
};

// GTK's native file chooser, shown on the main thread.
std::unique_ptr<DialogProvider> make_native_dialog_provider();

// The provider of this build: the native one, or in a test build with
// PELVAR_TEST_DIALOG_ANSWERS set, the scripted one.
std::unique_ptr<DialogProvider> make_dialog_provider();

}  // namespace pelvar::services
