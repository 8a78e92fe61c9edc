#include "shell/bridge_protocol.hpp"

#include <glib.h>
#include <sys/random.h>

#include <array>
#include <stdexcept>

namespace pelvar::shell {

namespace {

using nlohmann::json;

std::string dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string base64_encode(std::string_view bytes) {
  gchar* text = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(text);
  g_free(text);
  return out;
}

std::optional<std::string> base64_decode(const std::string& text) {
  // g_base64_decode accepts anything; refuse text outside the alphabet so garbage is not taken
  // for a body.
  if (text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") != std::string::npos ||
      text.size() % 4 != 0) {
    return std::nullopt;
  }
  gsize length = 0;
  guchar* bytes = g_base64_decode(text.c_str(), &length);
  std::string out(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return out;
}

}  // namespace

std::string draw_invoke_key() {
  std::array<unsigned char, 32> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (n < 0) throw std::runtime_error("no random bytes for the invoke key");
    filled += static_cast<std::size_t>(n);
  }
  std::string key;
  for (unsigned char b : bytes) {
    key += "0123456789abcdef"[b >> 4];
    key += "0123456789abcdef"[b & 15];
  }
  return key;
}

std::string bridge_page_script(std::string_view invoke_key) {
  // Rejections are plain strings, never Error objects: the interface shows the host's text.
  return R"JS((function () {
  'use strict';
  var key = )JS" + dump(std::string(invoke_key)) + R"JS(;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers[)JS" + dump(std::string(kBridgeHandlerName)) + R"JS(];
  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function invoke(cmd, payload, options) {
    var message = { key: key, cmd: String(cmd) };
    if (payload instanceof Uint8Array) {
      message.body = toBase64(payload);
      message.headers = (options && options.headers) || {};
    } else {
      message.args = payload === undefined ? {} : payload;
    }
    if (!handler) return Promise.reject('The desktop bridge is not available');
    var text;
    try {
      text = JSON.stringify(message);
    } catch (error) {
      return Promise.reject(String(error && error.message || error));
    }
    return handler.postMessage(text).then(function (reply) {
      if (typeof reply !== 'string') throw 'The desktop host did not answer ' + message.cmd;
      var answer = JSON.parse(reply);
      if (!answer.ok) throw String(answer.error);
      return 'bytes' in answer ? fromBase64(answer.bytes) : answer.value;
    }, function (error) {
      throw String(error && error.message || error);
    });
  }
  Object.defineProperty(window, '__PELVAR_BRIDGE__', {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false
  });
})();
)JS";
}

std::optional<BridgeMessage> parse_bridge_message(std::string_view text) {
  const json message = json::parse(text, nullptr, false);
  if (!message.is_object()) return std::nullopt;
  const auto key = message.find("key");
  const auto cmd = message.find("cmd");
  if (key == message.end() || !key->is_string() || cmd == message.end() || !cmd->is_string()) return std::nullopt;
  BridgeMessage out;
  out.key = key->get<std::string>();
  out.command_key = cmd->get<std::string>();
  if (const auto body = message.find("body"); body != message.end()) {
    if (!body->is_string()) return std::nullopt;
    auto bytes = base64_decode(body->get<std::string>());
    if (!bytes) return std::nullopt;
    out.has_raw_body = true;
    out.raw_body = std::move(*bytes);
    if (const auto headers = message.find("headers"); headers != message.end()) {
      if (!headers->is_object()) return std::nullopt;
      for (const auto& [name, value] : headers->items()) {
        if (!value.is_string()) return std::nullopt;
        out.headers[name] = value.get<std::string>();
      }
    }
  } else if (const auto args = message.find("args"); args != message.end()) {
    out.args = *args;
  }
  return out;
}

std::string reply_envelope(const InvokeResponse& response) {
  switch (response.kind) {
    case InvokeResponse::Kind::Json:
      return dump(json{{"ok", true}, {"value", response.value}});
    case InvokeResponse::Kind::Bytes:
      return dump(json{{"ok", true}, {"bytes", base64_encode(response.bytes)}});
    case InvokeResponse::Kind::Error:
      break;
  }
  return dump(json{{"ok", false}, {"error", response.error}});
}

}  // namespace pelvar::shell
