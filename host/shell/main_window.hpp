// The main window from its WindowSpec: a top-level GTK window holding the web view, which starts
// loading the window's page (WindowSpec::url) from the asset scheme as soon as it exists.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>

#include "config/app_context.hpp"

namespace pelvar::shell {

struct MainWindow {
  GtkWidget* window = nullptr;  // closing it ends the event loop
  WebKitWebView* view = nullptr;
};

MainWindow create_main_window(const config::WindowSpec& spec, const config::WindowIcon& icon,
                              WebKitUserContentManager* content, bool controlled_by_automation);

// Closes the window once the page has no bridge request left unanswered, or after `grace` at the
// latest (a page stuck in a script, a request that never ends). A change the user made just
// before closing is saved by requests the page sends one after another, the last of them perhaps
// not sent yet; ending the process at once would lose it. Returns false, doing nothing more, when
// the window is closing already.
bool close_main_window(const MainWindow& main, std::chrono::milliseconds grace);

}  // namespace pelvar::shell
