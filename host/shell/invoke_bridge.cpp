#include "shell/invoke_bridge.hpp"

#include <atomic>
#include <cstdio>
#include <exception>

#include "shell/asset_scheme.hpp"
#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {

namespace {

// A responder that answers the page exactly once, on the main thread, whatever thread calls it;
// later calls are ignored.
Responder make_responder(WebKitScriptMessageReply* reply, JSCContext* js) {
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

}  // namespace

InvokeBridge::InvokeBridge(std::string invoke_key, std::string bridge_script, const config::Authority& authority,
                           const std::vector<std::unique_ptr<Plugin>>& plugins, std::string window_label,
                           WorkerPool& pool)
    : invoke_key_(std::move(invoke_key)),
      bridge_script_(std::move(bridge_script)),
      authority_(authority),
      plugins_(plugins),
      window_label_(std::move(window_label)),
      pool_(pool),
      addresses_{kAssetScheme, kAssetAuthority, {}, {}} {}

WebKitUserContentManager* InvokeBridge::content_manager() {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  const std::string signal = "script-message-with-reply-received::" + std::string(kBridgeHandlerName);
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(&InvokeBridge::on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, std::string(kBridgeHandlerName).c_str(),
                                                                        nullptr);
  auto add_script = [manager](const std::string& source) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
  };
  add_script(bridge_script_);  // first: the services' page scripts call the bridge
  for (const auto& plugin : plugins_) {
    if (const auto source = plugin->page_script(); !source.empty()) add_script(source);
  }
  return manager;
}

gboolean InvokeBridge::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                  gpointer self) {
  return static_cast<InvokeBridge*>(self)->handle(value, reply);
}

Plugin* InvokeBridge::find_plugin(std::string_view name) const {
  for (const auto& plugin : plugins_) {
    if (plugin->name() == name) return plugin.get();
  }
  return nullptr;
}

gboolean InvokeBridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  std::optional<BridgeMessage> message = read_bridge_message(value);
  if (!message || message->key != invoke_key_) {
    std::fputs("pelvar: a bridge message without the invoke key, or not of the bridge's shape, was dropped\n", stderr);
    return FALSE;
  }

  const gchar* page_url = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  const config::BridgeRequest request{message->command_key, window_label_, window_label_,
                                      page_url != nullptr ? page_url : ""};
  const auto decision = config::decide_bridge_request(
      authority_, addresses_, request, [this](std::string_view service, std::string_view command) {
        const Plugin* plugin = find_plugin(service);
        return plugin != nullptr && plugin->knows(command);
      });

  Responder respond = make_responder(reply, jsc_value_get_context(value));
  if (const auto* refusal = std::get_if<config::Refusal>(&decision)) {
    respond(InvokeResponse::fail(refusal->text));
    return TRUE;
  }
  auto passed = std::get<config::PassedRequest>(decision);
  Plugin* plugin = find_plugin(passed.service);
  InvokeRequest invoke{std::move(passed.command), std::move(message->args), message->has_raw_body,
                       std::move(message->raw_body), std::move(message->headers), std::move(passed.scope)};
  pool_.run([plugin, invoke = std::move(invoke), respond]() mutable {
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

}  // namespace pelvar::shell
