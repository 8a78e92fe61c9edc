// Our desktop shell on GTK 3 and WebKitGTK: one window with a web view that shows the embedded
// interface, an invoke bridge from the page to the registered services, and the start-up hook.
//
// Order of life: create an AppBuilder (draws the per-process invoke key), replace its start-up
// hook, register the services, build the App from the builder and the configuration (no window
// yet), then run it. run() creates the main window, calls the hook on the main thread before any
// asset or bridge request is answered, serves the page until the window closes, calls every
// service's shutdown and returns the exit code.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/plugin.hpp"

namespace pelvar::config {
struct AppContext;
}

namespace pelvar::shell {

class App;

// The start-up hook: success (nothing) or the text of its error.
using SetupHook = std::function<std::optional<std::string>(App&)>;

// Service names the shell keeps for its own core; a service bearing one cannot be built.
inline constexpr std::string_view kReservedServiceNames[] = {
    "app", "event", "image", "menu", "path", "resources", "tray", "webview", "window"};

class AppBuilder {
 public:
  // Draws the random invoke key and prepares the bridge's page script.
  AppBuilder();

  // Replaces the start-up hook; the builder starts with one that does nothing.
  AppBuilder& setup(SetupHook hook);

  // Appends a service, first removing any registered service of the same name.
  AppBuilder& plugin(std::unique_ptr<Plugin> service);

 private:
  friend class App;
  std::string invoke_key_;
  std::string bridge_script_;
  SetupHook hook_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

struct BuildResult;

class App {
 public:
  // Builds the application: initialises the windowing system (fails without a display), checks
  // the service names and initialises every service in registration order. No window exists yet.
  static BuildResult build(AppBuilder builder, config::AppContext context);

  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs the event loop on the calling (main) thread. Returns 0 after the main window has closed
  // and every service has shut down; 101 after reporting a failed start-up hook or window. When
  // a command is still running 10 seconds after the window closed, the services shut down and
  // the process ends with 0 at once, without returning.
  int run();

  const config::AppContext& context() const;

  // The per-user application folder: the user's data folder joined with the identifier.
  std::filesystem::path data_dir() const;

  struct Impl;

 private:
  explicit App(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct BuildResult {
  std::unique_ptr<App> app;  // set on success
  std::string error;         // the failure's description otherwise
};

}  // namespace pelvar::shell
