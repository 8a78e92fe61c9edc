// The host side of the invoke bridge. Every posted message is checked on the main thread, in this
// order: the invoke key (a message without it is dropped with a line on the standard error
// stream), then the permission set, with the page's origin taken from the web view's own address,
// never from the message. A refusal is answered at once; a passed request runs on a worker and its
// answer is delivered on the main thread. Every answer reaches the page as an envelope that the
// page script turns into a resolved value or a plain-text rejection.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <vector>

#include "config/permissions.hpp"
#include "shell/plugin.hpp"
#include "shell/worker_pool.hpp"

namespace pelvar::shell {

class InvokeBridge {
 public:
  // Everything given must outlive the bridge.
  InvokeBridge(std::string invoke_key, std::string bridge_script, const config::Authority& authority,
               const std::vector<std::unique_ptr<Plugin>>& plugins, std::string window_label, WorkerPool& pool);

  // A new content manager (the caller owns it) with the bridge's handler, the bridge's page
  // script and every service's page script, injected at document start into the top frame.
  WebKitUserContentManager* content_manager();

  // The web view whose address decides every request's origin.
  void attach(WebKitWebView* view) { view_ = view; }

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  gboolean handle(JSCValue* value, WebKitScriptMessageReply* reply);
  Plugin* find_plugin(std::string_view name) const;

  std::string invoke_key_;
  std::string bridge_script_;
  const config::Authority& authority_;
  const std::vector<std::unique_ptr<Plugin>>& plugins_;
  std::string window_label_;
  WorkerPool& pool_;
  config::ShellAddresses addresses_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace pelvar::shell
