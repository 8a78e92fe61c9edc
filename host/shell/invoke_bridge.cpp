#include "shell/invoke_bridge.hpp"

#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

#include "shell/asset_scheme.hpp"
#include "shell/bridge_protocol.hpp"

namespace pelvar::shell {

namespace {

void drop(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "dropped");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// A responder that answers the page exactly once, on the main thread, whatever thread calls it;
// later calls are ignored. A request that no one answers is finished as failed when the last
// copy goes, so that the page's promise does not wait forever.
Responder make_responder(WebKitURISchemeRequest* request) {
  struct Pending {
    WebKitURISchemeRequest* request;
    std::atomic<bool> answered{false};
    ~Pending() {
      // WebKit's objects are touched on the main thread only, even when a worker drops the last copy.
      on_main_thread([request = request, finish = !answered.load()] {
        if (finish) drop(request);
        g_object_unref(request);
      });
    }
  };
  auto pending = std::make_shared<Pending>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)));
  return [pending](InvokeResponse response) {
    if (pending->answered.exchange(true)) return;
    on_main_thread([pending, envelope = reply_envelope(std::move(response))]() mutable {
      answer_request(pending->request, std::move(envelope), "application/octet-stream");
    });
  };
}

// What the body's bytes carry, with the tail that came in parts, if any; the refusal text names
// the command.
std::variant<BridgeBody, std::string> read_request(std::variant<std::string, BodyRefusal> bytes,
                                                   std::variant<std::string, BodyRefusal> tail,
                                                   const std::string& command_key) {
  std::variant<BridgeBody, BodyRefusal> body =
      std::holds_alternative<BodyRefusal>(bytes)  ? std::get<BodyRefusal>(bytes)
      : std::holds_alternative<BodyRefusal>(tail) ? std::get<BodyRefusal>(tail)
                                                  : read_bridge_body(std::move(std::get<std::string>(bytes)),
                                                                     std::move(std::get<std::string>(tail)));
  if (auto* refusal = std::get_if<BodyRefusal>(&body)) return "invalid arguments for " + command_key + ": " + refusal->reason;
  return std::move(std::get<BridgeBody>(body));
}

// Runs `work` on a worker; the boundary where a failure of reading or of the service becomes the
// plain failure text.
template <typename Work>
void answering_failures(const Responder& respond, Work&& work) {
  try {
    work();
  } catch (const std::exception& error) {
    respond(InvokeResponse::fail(error.what()));
  } catch (...) {
    respond(InvokeResponse::fail("internal error"));
  }
}

// The command with the body's arguments, answered through `respond`. Runs on a worker: the one
// that read the request, or the one whose part completed its transfer.
void run_command(Plugin* plugin, config::PassedRequest passed, const std::string& command_key,
                 std::variant<std::string, BodyRefusal> bytes, std::variant<std::string, BodyRefusal> tail,
                 const Responder& respond) {
  answering_failures(respond, [&] {
    auto read = read_request(std::move(bytes), std::move(tail), command_key);
    if (auto* refusal = std::get_if<std::string>(&read)) return respond(InvokeResponse::fail(std::move(*refusal)));
    auto& carried = std::get<BridgeBody>(read);
    plugin->invoke({std::move(passed.command), std::move(carried.args), carried.has_raw_body, std::move(carried.raw_body),
                    std::move(carried.headers), std::move(passed.scope)},
                   respond);
  });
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
      parts_(std::make_shared<RequestParts>()),
      addresses_{kAssetScheme, kAssetAuthority, {}, {}} {}

WebKitUserContentManager* InvokeBridge::content_manager() {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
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

RequestParts::Kept InvokeBridge::keep_part(const PartLabel& part, const std::string& command_key,
                                           std::variant<std::string, BodyRefusal> bytes) {
  if (const auto* deflated = std::get_if<std::string>(&bytes)) bytes = inflate_part(*deflated);
  return parts_->keep(part, command_key, std::move(bytes));
}

Plugin* InvokeBridge::find_plugin(std::string_view name) const {
  for (const auto& plugin : plugins_) {
    if (plugin->name() == name) return plugin.get();
  }
  return nullptr;
}

void InvokeBridge::handle(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* key = headers != nullptr ? soup_message_headers_get_one(headers, kInvokeKeyHeader) : nullptr;
  if (key == nullptr || key != invoke_key_) {
    std::fputs("pelvar: a bridge request without the invoke key was dropped\n", stderr);
    drop(request);
    return;
  }

  Responder respond = make_responder(request);
  const auto command_key = decode_command_header(soup_message_headers_get_one(headers, kCommandHeader));
  if (!command_key) {
    respond(InvokeResponse::fail("the request names no command"));
    return;
  }
  const gchar* page_url = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  const config::BridgeRequest checked{*command_key, window_label_, window_label_, page_url != nullptr ? page_url : ""};
  const auto decision = config::decide_bridge_request(
      authority_, addresses_, checked, [this](std::string_view service, std::string_view command) {
        const Plugin* plugin = find_plugin(service);
        return plugin != nullptr && plugin->knows(command);
      });
  if (const auto* refusal = std::get_if<config::Refusal>(&decision)) {
    respond(InvokeResponse::fail(refusal->text));
    return;
  }

  const char* part_header = soup_message_headers_get_one(headers, kPartHeader);
  const char* parts_header = soup_message_headers_get_one(headers, kPartsHeader);
  const auto part = read_part_label(part_header);
  const auto parts = read_part_label(parts_header);
  if ((part_header != nullptr && !part) || (parts_header != nullptr && !parts) || (part && parts)) {
    respond(InvokeResponse::fail("invalid arguments for " + *command_key + ": a malformed part label"));
    return;
  }

  auto passed = std::get<config::PassedRequest>(decision);
  Plugin* plugin = find_plugin(passed.service);
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  pool_.run([this, plugin, passed = std::move(passed), command_key = *command_key, body, part, parts, respond]() mutable {
    answering_failures(respond, [&] {
      const std::unique_ptr<GInputStream, void (*)(GInputStream*)> stream(
          body, [](GInputStream* done) { on_main_thread([done] { g_object_unref(done); }); });
      auto bytes = read_body_stream(body, kMaxBodyBytes, part ? kPartBodyRoom : kFirstBodyRoom);
      if (part) {
        auto kept = keep_part(*part, command_key, std::move(bytes));
        respond(kept.refusal ? InvokeResponse::fail("invalid arguments for " + command_key + ": " + *kept.refusal)
                             : InvokeResponse::json(nullptr));
        for (auto& final_request : kept.finals) final_request();
        return;
      }
      if (!parts || std::holds_alternative<BodyRefusal>(bytes)) {
        return run_command(plugin, std::move(passed), command_key, std::move(bytes), {}, respond);
      }
      // The command runs once the parts are in: here, or on the worker of the part that is last.
      const auto waiting =
          parts_->take(*parts, command_key, [plugin, passed, command_key, bytes = std::move(bytes), respond](auto tail) mutable {
            run_command(plugin, std::move(passed), command_key, std::move(bytes), std::move(tail), respond);
          });
      if (waiting) give_up_later(*waiting);
    });
  });
}

void InvokeBridge::give_up_later(std::uint64_t waiting) {
  // Attached from a worker: GLib's sources may be added to the main context from any thread.
  auto give_up = new std::function<void()>([parts = std::weak_ptr(parts_), waiting] {
    if (const auto store = parts.lock()) {
      store->give_up(waiting, "the request's parts did not all come within " + std::to_string(kPartsWait.count()) + " seconds");
    }
  });
  g_timeout_add_seconds_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(kPartsWait.count()),
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      give_up, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace pelvar::shell
