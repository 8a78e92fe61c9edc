// The host side of the invoke bridge. Every request (a POST to the bridge address of the asset
// scheme) is checked on the main thread from its HTTP headers alone, in this order: the invoke
// key (a request without it is dropped with a line on the standard error stream, its body never
// read), then the permission set, with the page's origin taken from the web view's own address,
// never from the request. A refusal is answered at once. Only a request that passed has its body
// read, on a worker, under the limits of bridge_protocol.hpp; the service then runs on that
// worker and its answer is delivered on the main thread. A long request comes in parts
// (request_parts.hpp), each checked and answered like any request, its command run only once
// the final request has brought the JSON line and every part is in, whichever comes last; a
// final request that came first waits for its parts without holding a worker. Every answer
// reaches the page as an envelope that the page script turns into a resolved value or a
// plain-text rejection.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "config/permissions.hpp"
#include "shell/plugin.hpp"
#include "shell/request_parts.hpp"
#include "shell/worker_pool.hpp"

namespace pelvar::shell {

// How long a final request waits for its parts before it fails. The parts of the largest
// request the host reads (256 MiB) cross in a few seconds even at WebKit's pace on a loaded
// machine; a part that will not come (the page's fetch of it failed) must not hold the final
// request and the parts already in for ever, yet the bound is far past any transfer that is
// merely slow.
inline constexpr std::chrono::seconds kPartsWait{60};

class InvokeBridge {
 public:
  // Everything given must outlive the bridge.
  InvokeBridge(std::string invoke_key, std::string bridge_script, const config::Authority& authority,
               const std::vector<std::unique_ptr<Plugin>>& plugins, std::string window_label, WorkerPool& pool);

  // A new content manager (the caller owns it) with the bridge's page script and every
  // service's page script, injected at document start into the top frame.
  WebKitUserContentManager* content_manager();

  // The web view whose address decides every request's origin.
  void attach(WebKitWebView* view) { view_ = view; }

  // Takes one request of the asset scheme addressed to the bridge; called on the main thread.
  void handle(WebKitURISchemeRequest* request);

 private:
  Plugin* find_plugin(std::string_view name) const;
  // A part inflated and kept, or refused; with the final requests that keeping it answered.
  RequestParts::Kept keep_part(const PartLabel& part, const std::string& command_key, std::variant<std::string, BodyRefusal> bytes);
  // Fails a final request still waiting for its parts after kPartsWait.
  void give_up_later(std::uint64_t waiting);

  std::string invoke_key_;
  std::string bridge_script_;
  const config::Authority& authority_;
  const std::vector<std::unique_ptr<Plugin>>& plugins_;
  std::string window_label_;
  WorkerPool& pool_;
  // Shared with the timers of final requests that wait, which may outlive the bridge.
  std::shared_ptr<RequestParts> parts_;
  config::ShellAddresses addresses_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace pelvar::shell
