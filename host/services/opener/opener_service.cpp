#include "services/opener/opener_service.hpp"

#include "config/permissions.hpp"

namespace pelvar::services {
namespace {

// A primary click the page did not handle itself, without Meta or Alt, on a link that opens a new
// window (target "_blank", or Ctrl/Shift held) to a web, mail or phone address.
constexpr const char* link_click_script = R"js((function () {
  var bridge = window.__PELVAR_BRIDGE__;
  if (!bridge) return;
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var path = event.composedPath();
    var link = null;
    for (var i = 0; i < path.length && !link; i++) {
      if (path[i] instanceof HTMLAnchorElement) link = path[i];
    }
    if (!link || !link.href) return;
    if (!(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    if (['http:', 'https:', 'mailto:', 'tel:'].indexOf(link.protocol) < 0) return;
    event.preventDefault();
    bridge.invoke('plugin:opener|open_url', { url: link.href }).catch(function () {});
  });
})();)js";

}  // namespace

OpenerService::OpenerService(std::unique_ptr<UrlLauncher> launcher)
    : launcher_(std::move(launcher)) {}

std::string OpenerService::page_script() const { return link_click_script; }

void OpenerService::invoke(shell::InvokeRequest request, shell::Responder respond) {
  const auto url = request.args.find("url");
  if (url == request.args.end() || !url->is_string()) {
    return respond(shell::InvokeResponse::fail("missing text argument url"));
  }
  // `with` names a program; absent or null means none. Any other value is refused rather than
  // ignored, since ignoring it would open the address in a program the caller did not ask for.
  std::optional<std::string> program;
  if (const auto with = request.args.find("with"); with != request.args.end() && !with->is_null()) {
    if (!with->is_string()) return respond(shell::InvokeResponse::fail("invalid argument with: expected a text"));
    program = with->get<std::string>();
  }
  if (auto refusal = config::open_url_refusal(request.scope, url->get<std::string>(), program)) {
    return respond(shell::InvokeResponse::fail(*refusal));
  }
  launcher_->launch(url->get<std::string>(), [respond = std::move(respond)](Error error) {
    respond(error ? shell::InvokeResponse::fail(*error) : shell::InvokeResponse::json(nullptr));
  });
}

}  // namespace pelvar::services
