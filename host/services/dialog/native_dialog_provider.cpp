// GtkFileChooserNative shown asynchronously: the request is handed to the main thread with
// g_main_context_invoke, and the answer comes from the dialog's "response" signal. No nested main
// loop runs, so bridge requests keep being handled while a dialog is open.
#include <utility>

#include <gtk/gtk.h>

#include "services/dialog/dialog_provider.hpp"
#include "services/dialog/file_filter_pattern.hpp"

namespace pelvar::services {
namespace {

struct PendingDialog {
  DialogRequest request;
  std::function<void(DialogAnswer)> done;
};

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const FileFilter& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();  // floating; the chooser sinks it
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

void apply_default_path(GtkFileChooser* chooser, const DialogRequest& request) {
  if (request.default_path.empty()) return;
  gchar* folder = g_path_get_dirname(request.default_path.c_str());
  gchar* name = g_path_get_basename(request.default_path.c_str());
  if (g_path_is_absolute(folder)) gtk_file_chooser_set_current_folder(chooser, folder);
  if (request.kind == DialogRequest::Kind::Save) gtk_file_chooser_set_current_name(chooser, name);
  g_free(folder);
  g_free(name);
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  DialogAnswer answer;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      answer = file;
      g_free(file);
    }
  }
  pending->done(std::move(answer));
  delete pending;
  g_object_unref(dialog);  // the reference taken when the dialog was created
}

// The window the dialog belongs to: the active one, else the first visible one. With a parent the
// dialog stays above the application's window and keeps it from taking input meanwhile.
GtkWindow* parent_window() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* parent = nullptr;
  for (GList* item = windows; item; item = item->next) {
    auto* window = GTK_WINDOW(item->data);
    if (!gtk_widget_get_visible(GTK_WIDGET(window))) continue;
    if (!parent || gtk_window_is_active(window)) parent = window;
  }
  g_list_free(windows);
  return parent;
}

gboolean show_dialog(gpointer data) {
  auto* pending = static_cast<PendingDialog*>(data);
  const bool save = pending->request.kind == DialogRequest::Kind::Save;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      pending->request.title.c_str(), parent_window(),
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  add_filters(chooser, pending->request.filters);
  apply_default_path(chooser, pending->request);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return G_SOURCE_REMOVE;
}

class NativeDialogProvider final : public DialogProvider {
 public:
  void pick(DialogRequest request, std::function<void(DialogAnswer)> done) override {
    g_main_context_invoke(nullptr, show_dialog, new PendingDialog{std::move(request), std::move(done)});
  }
};

}  // namespace

std::unique_ptr<DialogProvider> make_native_dialog_provider() {
  return std::make_unique<NativeDialogProvider>();
}

}  // namespace pelvar::services
