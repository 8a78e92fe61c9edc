#include "shell/main_window.hpp"

#include <gdk/gdkx.h>

#include <memory>
#include <string>
#include <utility>

#ifdef PELVAR_TEST_HOOKS
#include <fstream>
#endif

#include "shell/asset_scheme.hpp"

namespace pelvar::shell {

namespace {

#ifdef PELVAR_TEST_HOOKS
// Test builds only: a refused navigation ends no load the window could report, so a test waits
// for this line instead of for a page that never comes.
void record_refused_navigation(const gchar* uri) {
  if (const char* log = g_getenv("PELVAR_TEST_NAVIGATION_LOG")) std::ofstream(log, std::ios::app) << uri << '\n';
}
#endif

// A file dropped on the web view would navigate the page to its file: address. The interface
// takes no dropped files, so such a navigation is ignored and the page stays.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
#ifdef PELVAR_TEST_HOOKS
    record_refused_navigation(uri);
#endif
    return TRUE;
  }
  return FALSE;
}

void set_icon(GtkWindow* window, const config::WindowIcon& icon) {
  if (icon.rgba.empty() || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4) return;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                static_cast<int>(icon.height), static_cast<int>(icon.width) * 4);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
  g_bytes_unref(bytes);
}

// GDK on X11 ends every frame of a window that takes part in frame synchronisation by asking
// whether the window manager supports it. Where none does (no window manager, or one without it,
// as under Xvfb), synchronisation never happens, yet that question is a round trip to the server
// every frame, which waits until the server has drawn the frame: 50 to 110 ms for the page's first
// frame, which comes just as the page's script sends its first requests, and no request is
// answered on this thread meanwhile. The window takes part only where the window manager supports
// it, asked when the window is realised and at every configure event (a window manager started
// later reparents the window, which sends one).
void follow_frame_sync_support(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return;
  const gboolean supported = gdk_x11_screen_supports_net_wm_hint(
      gdk_window_get_screen(window), gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN"));
  gdk_x11_window_set_frame_sync_enabled(window, supported);
}

// What closing the window waits on: the page's answer or the grace, whichever comes first.
struct Closing {
  GtkWidget* window;
  bool done = false;

  void finish() {
    if (std::exchange(done, true)) return;
    gtk_widget_destroy(window);
    g_object_unref(window);
  }
};

constexpr const char* kClosingKey = "pelvar-closing";

void on_page_settled(GObject* view, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<std::shared_ptr<Closing>> closing(static_cast<std::shared_ptr<Closing>*>(data));
  GError* error = nullptr;
  // Whatever the page answered, or if it could not (its process is gone), nothing is left to wait for.
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  g_clear_error(&error);
  (*closing)->finish();
}

}  // namespace

bool close_main_window(const MainWindow& main, std::chrono::milliseconds grace) {
  if (g_object_get_data(G_OBJECT(main.window), kClosingKey) != nullptr) return false;
  g_object_set_data(G_OBJECT(main.window), kClosingKey, GINT_TO_POINTER(1));
  // The window is held until it is destroyed here, whichever of the two comes first.
  auto closing = std::make_shared<Closing>(Closing{GTK_WIDGET(g_object_ref(main.window))});
  // The bridge's page script counts the requests it has sent; a page without it has none.
  static constexpr char kSettled[] = "const bridge = window.__PELVAR_BRIDGE__; return bridge && bridge.settled ? bridge.settled() : true;";
  webkit_web_view_call_async_javascript_function(main.view, kSettled, -1, nullptr, nullptr, nullptr, nullptr, &on_page_settled,
                                                 new std::shared_ptr<Closing>(closing));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(grace.count()),
      [](gpointer data) -> gboolean {
        (*static_cast<std::shared_ptr<Closing>*>(data))->finish();
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<Closing>(closing), [](gpointer data) { delete static_cast<std::shared_ptr<Closing>*>(data); });
  return true;
}

MainWindow create_main_window(const config::WindowSpec& spec, const config::WindowIcon& icon,
                              WebKitUserContentManager* content, bool controlled_by_automation) {
  MainWindow out;
  out.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webkit_web_context_get_default(),
                                          "user-content-manager", content, "is-controlled-by-automation",
                                          controlled_by_automation, nullptr));
  g_signal_connect(out.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);

  out.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* window = GTK_WINDOW(out.window);
  gtk_window_set_title(window, spec.title.c_str());
  // GTK sizes are logical pixels already, like WindowSpec's.
  gtk_window_set_default_size(window, static_cast<int>(spec.size.width), static_cast<int>(spec.size.height));
  if (spec.min_size) {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(spec.min_size->width);
    hints.min_height = static_cast<int>(spec.min_size->height);
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (spec.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, spec.resizable);
  gtk_window_set_decorated(window, spec.decorations);
  set_icon(window, icon);
  g_signal_connect_after(out.window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
    follow_frame_sync_support(widget);
  }), nullptr);
  g_signal_connect(out.window, "configure-event", G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer) -> gboolean {
    follow_frame_sync_support(widget);
    return FALSE;
  }), nullptr);
  gtk_container_add(GTK_CONTAINER(out.window), GTK_WIDGET(out.view));

  const std::string page = std::string(kAssetOrigin) + "/" + spec.url;
  webkit_web_view_load_uri(out.view, page.c_str());
  if (spec.visible) gtk_widget_show_all(out.window);
  if (spec.focus) gtk_widget_grab_focus(GTK_WIDGET(out.view));
  return out;
}

}  // namespace pelvar::shell
