// The shell on GTK 3 and WebKitGTK. Everything here runs on the main thread except the tasks on
// the worker pool (service commands and asset decompression), which hand their answers back to
// the main thread before anything touches WebKit again.
//
// Start-up order inside run(): the main window and its web view are created and shown and start
// loading the page, then the start-up hook runs. Asset and bridge requests reach us only through
// the event loop, which is not running yet, so none is answered before the hook returns.
#include "shell/app.hpp"

#include <gtk/gtk.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <utility>

#include "assets/asset_request.hpp"
#include "assets/embedded_assets.hpp"
#include "config/app_context.hpp"
#include "shell/automation.hpp"
#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {

namespace {

constexpr const char* kAssetScheme = "pelvar";
constexpr const char* kAssetAuthority = "localhost";
constexpr const char* kAssetOrigin = "pelvar://localhost";

#ifdef PELVAR_TEST_HOOKS
bool automation_allowed = false;
#endif

bool is_reserved(std::string_view name) {
  for (auto reserved : kReservedServiceNames) {
    if (reserved == name) return true;
  }
  return false;
}

// Runs a callable once on the main thread.
void on_main_thread(std::function<void()> work) {
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

struct App::Impl {
  config::AppContext context;
  std::string bridge_script;
  SetupHook hook;
  std::vector<std::unique_ptr<Plugin>> plugins;
  config::ShellAddresses addresses{kAssetScheme, kAssetAuthority, {}, {}};
  GThreadPool* pool = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string invoke_key;

  ~Impl() {
    if (pool != nullptr) g_thread_pool_free(pool, FALSE, TRUE);
  }

  Plugin* find_plugin(std::string_view name) const {
    for (const auto& plugin : plugins) {
      if (plugin->name() == name) return plugin.get();
    }
    return nullptr;
  }

  void run_task(std::function<void()> task) {
    g_thread_pool_push(pool, new std::function<void()>(std::move(task)), nullptr);
  }

  static void run_pooled(gpointer data, gpointer) {
    std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(data));
    (*task)();
  }

  // --- assets -------------------------------------------------------------------------------

  static void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    g_object_ref(request);
    std::string address = webkit_uri_scheme_request_get_uri(request);
    std::shared_ptr<const assets::EmbeddedAssetTable> table = self->context.assets;
    self->run_task([request, address = std::move(address), table] {
      auto answer = std::make_shared<std::optional<assets::AssetResponse>>(assets::answer_asset_request(*table, address));
      on_main_thread([request, answer] {
        finish_asset_request(request, std::move(*answer));
        g_object_unref(request);
      });
    });
  }

  static void finish_asset_request(WebKitURISchemeRequest* request, std::optional<assets::AssetResponse> answer) {
    if (!answer) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "asset not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const gsize size = answer->bytes.size();
    auto* body = new std::string(std::move(answer->bytes));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), size, [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    g_bytes_unref(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer->content_type.c_str());
    // No Content-Security-Policy: the configuration declares none.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", answer->content_type.c_str());
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", kAssetOrigin);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
  }

  // --- bridge -------------------------------------------------------------------------------

  static gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer data) {
    auto* self = static_cast<Impl*>(data);
    std::optional<BridgeMessage> message;
    if (jsc_value_is_string(value)) {
      gchar* text = jsc_value_to_string(value);
      message = parse_bridge_message(text);
      g_free(text);
    }
    if (!message || message->key != self->invoke_key) {
      std::fputs("pelvar: a bridge message without the invoke key was dropped\n", stderr);
      return FALSE;
    }
    const gchar* uri = webkit_web_view_get_uri(self->view);
    const std::string& label = self->context.config.windows.front().label;
    const config::BridgeRequest request{message->command_key, label, label, uri != nullptr ? uri : ""};
    const auto decision = config::decide_bridge_request(
        self->context.authority, self->addresses, request, [self](std::string_view service, std::string_view command) {
          const Plugin* plugin = self->find_plugin(service);
          return plugin != nullptr && plugin->knows(command);
        });

    auto respond = make_responder(reply, jsc_value_get_context(value));
    if (const auto* refusal = std::get_if<config::Refusal>(&decision)) {
      respond(InvokeResponse::fail(refusal->text));
      return TRUE;
    }
    auto passed = std::get<config::PassedRequest>(decision);
    Plugin* plugin = self->find_plugin(passed.service);
    InvokeRequest invoke{std::move(passed.command), std::move(message->args), message->has_raw_body,
                         std::move(message->raw_body), std::move(message->headers), std::move(passed.scope)};
    self->run_task([plugin, invoke = std::move(invoke), respond]() mutable {
      // The one boundary where a service's exception becomes the plain failure text.
      try {
        plugin->invoke(std::move(invoke), respond);
      } catch (const std::exception& error) {
        respond(InvokeResponse::fail(error.what()));
      } catch (...) {
        respond(InvokeResponse::fail("internal error"));
      }
    });
    return TRUE;
  }

  // A responder that answers the page exactly once, on the main thread, whatever thread calls it.
  static Responder make_responder(WebKitScriptMessageReply* reply, JSCContext* js) {
    struct Pending {
      WebKitScriptMessageReply* reply;
      JSCContext* js;
      std::atomic<bool> answered{false};
      ~Pending() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(js);
      }
    };
    auto pending = std::make_shared<Pending>(webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(js)));
    return [pending](InvokeResponse response) {
      if (pending->answered.exchange(true)) return;
      on_main_thread([pending, envelope = reply_envelope(response)] {
        JSCValue* text = jsc_value_new_string(pending->js, envelope.c_str());
        webkit_script_message_reply_return_value(pending->reply, text);
        g_object_unref(text);
      });
    };
  }

  // --- window -------------------------------------------------------------------------------

  // Dropped files would navigate the page to a file: address; the interface takes no dropped
  // files, so such a navigation is ignored.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri != nullptr && g_str_has_prefix(uri, "file:")) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }

  WebKitUserContentManager* content_manager() {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    g_signal_connect(manager, "script-message-with-reply-received::pelvar", G_CALLBACK(on_bridge_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandlerName.data(), nullptr);
    auto add_script = [manager](const std::string& source) {
      WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(manager, script);
      webkit_user_script_unref(script);
    };
    add_script(bridge_script);
    for (const auto& plugin : plugins) {
      if (auto source = plugin->page_script(); !source.empty()) add_script(source);
    }
    return manager;
  }

  void create_main_window(const config::WindowSpec& spec, bool controlled_by_automation) {
    WebKitWebContext* web = webkit_web_context_get_default();
    WebKitUserContentManager* manager = content_manager();
    view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager", manager,
                                        "is-controlled-by-automation", controlled_by_automation, nullptr));
    g_object_unref(manager);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);

    window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* w = GTK_WINDOW(window);
    gtk_window_set_title(w, spec.title.c_str());
    gtk_window_set_default_size(w, static_cast<int>(spec.size.width), static_cast<int>(spec.size.height));
    if (spec.min_size) {
      GdkGeometry hints{};
      hints.min_width = static_cast<int>(spec.min_size->width);
      hints.min_height = static_cast<int>(spec.min_size->height);
      gtk_window_set_geometry_hints(w, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    if (spec.center) gtk_window_set_position(w, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(w, spec.resizable);
    gtk_window_set_decorated(w, spec.decorations);
    set_icon(w, context.default_window_icon);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);

    const std::string page = std::string(kAssetOrigin) + "/" + spec.url;
    webkit_web_view_load_uri(view, page.c_str());
    if (spec.visible) gtk_widget_show_all(window);
    if (spec.focus) gtk_widget_grab_focus(GTK_WIDGET(view));
  }

  static void set_icon(GtkWindow* window, const config::WindowIcon& icon) {
    if (icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4 || icon.rgba.empty()) return;
    GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                  static_cast<int>(icon.height), static_cast<int>(icon.width) * 4);
    gtk_window_set_icon(window, pixbuf);
    g_object_unref(pixbuf);
    g_bytes_unref(bytes);
  }

#ifdef PELVAR_TEST_HOOKS
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->context.config.product_name.c_str());
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view",
                     G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) { return static_cast<Impl*>(d)->view; }), self);
  }
#endif
};

// --- builder ----------------------------------------------------------------------------------

AppBuilder::AppBuilder()
    : invoke_key_(draw_invoke_key()),
      bridge_script_(bridge_page_script(invoke_key_)),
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
  if (!gtk_init_check(nullptr, nullptr)) return {nullptr, "the display cannot be opened (is DISPLAY set?)"};

  auto impl = std::make_unique<Impl>();
  impl->context = std::move(context);
  impl->invoke_key = std::move(builder.invoke_key_);
  impl->bridge_script = std::move(builder.bridge_script_);
  impl->hook = std::move(builder.hook_);
  impl->plugins = std::move(builder.plugins_);
  GError* error = nullptr;
  impl->pool = g_thread_pool_new(&Impl::run_pooled, nullptr, static_cast<gint>(std::max(4u, g_get_num_processors())), FALSE, &error);
  if (impl->pool == nullptr) {
    std::string text = error != nullptr ? error->message : "the worker pool cannot be created";
    g_clear_error(&error);
    return {nullptr, text};
  }
  std::unique_ptr<App> app(new App(std::move(impl)));
  Impl& self = *app->impl_;

  WebKitWebContext* web = webkit_web_context_get_default();
  webkit_web_context_register_uri_scheme(web, kAssetScheme, &Impl::on_asset_request, &self, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
#ifdef PELVAR_TEST_HOOKS
  if (automation_allowed) {
    webkit_web_context_set_automation_allowed(web, TRUE);
    g_signal_connect(web, "automation-started", G_CALLBACK(&Impl::on_automation_started), &self);
  }
#endif

  const AppEnvironment environment{app->data_dir(), self.context.config.identifier, self.context.config.version};
  try {
    for (const auto& plugin : self.plugins) {
      plugin->attach(environment);
      plugin->initialise();
    }
  } catch (const std::exception& failure) {
    return {nullptr, failure.what()};
  }
  return {std::move(app), {}};
}

int App::run() {
  Impl& self = *impl_;
  bool controlled = false;
#ifdef PELVAR_TEST_HOOKS
  controlled = automation_allowed;
#endif
  self.create_main_window(self.context.config.windows.front(), controlled);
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
    return 101;
  }

  // A terminating signal closes the window like the user would, so services shut down cleanly.
  g_unix_signal_add(SIGTERM, [](gpointer window) -> gboolean {
    gtk_widget_destroy(GTK_WIDGET(window));
    return G_SOURCE_REMOVE;
  }, self.window);

  gtk_main();
  // Commands already handed to the pool (a save the page sent just before the window closed)
  // still run to their end before any service shuts down.
  g_thread_pool_free(std::exchange(self.pool, nullptr), FALSE, TRUE);
  for (const auto& plugin : self.plugins) plugin->shutdown();
  return 0;
}

}  // namespace pelvar::shell
