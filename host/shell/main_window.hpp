// The main window from its WindowSpec: a top-level GTK window holding the web view, which starts
// loading the window's page (WindowSpec::url) from the asset scheme as soon as it exists.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/app_context.hpp"

namespace pelvar::shell {

struct MainWindow {
  GtkWidget* window = nullptr;  // closing it ends the event loop
  WebKitWebView* view = nullptr;
};

MainWindow create_main_window(const config::WindowSpec& spec, const config::WindowIcon& icon,
                              WebKitUserContentManager* content, bool controlled_by_automation);

}  // namespace pelvar::shell
