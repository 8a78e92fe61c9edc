// The application: ties the window, the asset scheme, the invoke bridge and the services together
// and owns the event loop. Everything here runs on the main thread.
//
// Start-up order inside run(): the main window and its web view are created and shown and start
// loading the page, then the start-up hook runs. Asset and bridge requests reach us only through
// the event loop, which is not running yet, so none is answered before the hook returns.
#include "shell/app.hpp"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "assets/embedded_assets.hpp"
#include "config/app_context.hpp"
#include "shell/asset_scheme.hpp"
#include "shell/automation.hpp"
#include "shell/bridge_protocol.hpp"
#include "shell/heartbeat.hpp"
#include "shell/invoke_bridge.hpp"
#include "shell/main_window.hpp"
#include "shell/test_network.hpp"
#include "shell/worker_pool.hpp"

namespace pelvar::shell {

namespace {

constexpr int kStartupFailed = 101;
// From the moment the window is asked to close: long enough for a save that first waits out the
// database's 5-second lock timeout. The page's requests are waited for first, then the commands
// still running, which get at least kLastCommandsGrace (an answered save copying its log).
constexpr std::chrono::seconds kShutdownGrace{10};
constexpr std::chrono::seconds kLastCommandsGrace{1};

#ifdef PELVAR_TEST_HOOKS
bool automation_allowed = false;
#endif

// The page's tiles are painted by the processor only, unless the user has chosen otherwise.
// WebKit otherwise hands each tile to a processor or a graphics painter, whichever is free, and
// the two draw text a fraction of a pixel apart: a tile painted again later (the dashboard's
// long tables fill in after its first frame and every tile in sight is painted anew as the page
// grows) came back with its text shifted, so the screen only settled once the last rows were in.
// Set before WebKit starts its processes, which take the variable with them.
void paint_tiles_on_processor() { g_setenv("WEBKIT_SKIA_GPU_PAINTING_THREADS", "0", FALSE); }

bool is_reserved(std::string_view name) {
  for (auto reserved : kReservedServiceNames) {
    if (reserved == name) return true;
  }
  return false;
}

}  // namespace

struct App::Impl {
  config::AppContext context;
  SetupHook hook;
  std::vector<std::unique_ptr<Plugin>> plugins;
  WorkerPool pool;
  InvokeBridge bridge;
  MainWindow main;
  // Set when the window is first asked to close: the end of the shutdown's grace.
  std::optional<std::chrono::steady_clock::time_point> shutdown_deadline;

  // The window's close button and a terminating signal alike.
  void close() {
    const auto now = std::chrono::steady_clock::now();
    if (close_main_window(main, kShutdownGrace)) shutdown_deadline = now + kShutdownGrace;
  }

  Impl(config::AppContext context_, AppBuilder& builder, std::vector<std::unique_ptr<Plugin>> plugins_)
      : context(std::move(context_)),
        hook(std::move(builder.hook_)),
        plugins(std::move(plugins_)),
        bridge(std::move(builder.invoke_key_), std::move(builder.bridge_script_), context.authority, plugins,
               context.config.windows.front().label, pool) {}

#ifdef PELVAR_TEST_HOOKS
  // WebDriver's session asks for a web view to drive: it gets the main one.
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->context.config.product_name.c_str());
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) { return static_cast<Impl*>(d)->main.view; }),
                     self);
  }
#endif
};

// --- builder ----------------------------------------------------------------------------------

AppBuilder::AppBuilder()
    : invoke_key_(draw_invoke_key()),
      bridge_script_(bridge_page_script(invoke_key_, std::string(kAssetOrigin) + std::string(kBridgePath))),
      hook_([](App&) -> std::optional<std::string> { return std::nullopt; }) {}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  hook_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::plugin(std::unique_ptr<Plugin> service) {
  const std::string name = service->name();
  std::erase_if(plugins_, [&](const auto& p) { return p->name() == name; });
  plugins_.push_back(std::move(service));
  return *this;
}

// --- application ------------------------------------------------------------------------------

#ifdef PELVAR_TEST_HOOKS
void allow_automation() { automation_allowed = true; }
#endif

App::App(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
App::~App() = default;

const config::AppContext& App::context() const { return impl_->context; }

std::filesystem::path App::data_dir() const {
  return std::filesystem::path(g_get_user_data_dir()) / impl_->context.config.identifier;
}

BuildResult App::build(AppBuilder builder, config::AppContext context) {
  for (const auto& plugin : builder.plugins_) {
    if (is_reserved(plugin->name())) return {nullptr, "the service name \"" + plugin->name() + "\" is reserved for the shell"};
  }
  if (context.config.windows.empty()) return {nullptr, "the configuration names no window"};
  if (!context.assets) return {nullptr, "the configuration holds no embedded assets"};
  paint_tiles_on_processor();
  if (!gtk_init_check(nullptr, nullptr)) return {nullptr, "the display cannot be opened (is DISPLAY set?)"};

  try {
    auto plugins = std::move(builder.plugins_);
    std::unique_ptr<App> app(new App(std::make_unique<Impl>(std::move(context), builder, std::move(plugins))));
    Impl& self = *app->impl_;

    WebKitWebContext* web = webkit_web_context_get_default();
    serve_assets(web, self.context.assets, self.pool, [&self](WebKitURISchemeRequest* request) { self.bridge.handle(request); });
#ifdef PELVAR_TEST_HOOKS
    if (automation_allowed) {
      webkit_web_context_set_automation_allowed(web, TRUE);
      g_signal_connect(web, "automation-started", G_CALLBACK(&Impl::on_automation_started), &self);
    }
    if (auto failure = apply_test_network(web)) return {nullptr, *failure};
#endif

    const AppEnvironment environment{app->data_dir(), self.context.config.identifier, self.context.config.version};
    for (const auto& plugin : self.plugins) {
      plugin->attach(environment);
      plugin->initialise();
    }
    return {std::move(app), {}};
  } catch (const std::exception& failure) {
    return {nullptr, failure.what()};
  }
}

int App::run() {
  Impl& self = *impl_;
  bool controlled_by_automation = false;
#ifdef PELVAR_TEST_HOOKS
  controlled_by_automation = automation_allowed;
#endif
  WebKitUserContentManager* content = self.bridge.content_manager();
  self.main = create_main_window(self.context.config.windows.front(), self.context.default_window_icon, content,
                                 controlled_by_automation);
  g_object_unref(content);
  self.bridge.attach(self.main.view);
  g_signal_connect(self.main.window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer impl) -> gboolean {
    static_cast<Impl*>(impl)->close();
    return TRUE;  // destroyed once the page is done with its requests
  }), &self);
  g_signal_connect(self.main.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
  self.context.assets->set_up();

  SetupHook hook = std::exchange(self.hook, nullptr);
  std::optional<std::string> failure;
  try {
    failure = hook ? hook(*this) : std::nullopt;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure) {
    std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n", failure->c_str());
    return kStartupFailed;
  }

  // A terminating signal closes the window as the user would, so the services shut down cleanly.
  g_unix_signal_add(SIGTERM, [](gpointer impl) -> gboolean {
    static_cast<Impl*>(impl)->close();
    return G_SOURCE_REMOVE;
  }, &self);

#ifdef PELVAR_TEST_HOOKS
  start_heartbeat();
#endif
  gtk_main();
  // Commands still in the pool (an answered save copying its log, a request the page gave up
  // waiting for) run to their end before any service shuts down, within what is left of the
  // grace: the window is gone, so a command that never ends (a runaway statement) must not keep
  // the process alive.
  const auto left = self.shutdown_deadline
                        ? std::chrono::duration_cast<std::chrono::milliseconds>(*self.shutdown_deadline - std::chrono::steady_clock::now())
                        : std::chrono::milliseconds(kShutdownGrace);
  const bool finished = self.pool.finish(std::max<std::chrono::milliseconds>(left, kLastCommandsGrace));
  for (const auto& plugin : self.plugins) plugin->shutdown();
  if (!finished) {
    // Unwinding would destroy the services under the commands still running in them.
    std::fflush(nullptr);
    std::_Exit(0);
  }
  return 0;
}

}  // namespace pelvar::shell
