#include "shell/bridge_protocol.hpp"

#include <glib.h>
#include <sys/random.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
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

template <typename T>
using GObjectPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

GObjectPtr<JSCValue> adopt(JSCValue* value) { return {value, &g_object_unref}; }

GObjectPtr<JSCValue> member(JSCValue* object, const char* name) {
  return adopt(jsc_value_object_get_property(object, name));
}

// A number as JSON.stringify writes it and nlohmann reads that text back: non-finite as null,
// whole numbers below 1e21 (written without an exponent) as integers when they fit, else floats.
json number_from_js(double number) {
  if (!std::isfinite(number)) return nullptr;
  if (std::trunc(number) == number && std::fabs(number) < 1e21) {
    if (number >= 0 && number < 18446744073709551616.0) return static_cast<std::uint64_t>(number);
    if (number < 0 && number >= -9223372036854775808.0) return static_cast<std::int64_t>(number);
  }
  return number;
}

// Walks one posted value on the thread of its context. The value is a structured clone, so it
// holds only data: no getters, functions or symbols.
class JsReader {
 public:
  // The context's own check for lone surrogates: jsc_value_to_string_as_bytes silently stops at
  // the first one, which would store a cut-off text as if it were whole.
  explicit JsReader(JSCContext* context)
      : well_formed_(adopt(jsc_context_evaluate(context, "(function (s) { return s.isWellFormed(); })", -1))) {}

  std::optional<std::string> string(JSCValue* value) {
    if (!jsc_value_is_string(value) || !is_well_formed(value)) return std::nullopt;
    GBytes* bytes = jsc_value_to_string_as_bytes(value);
    if (bytes == nullptr) return std::nullopt;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    std::string out(data != nullptr ? data : "", size);
    g_bytes_unref(bytes);
    return out;
  }

  std::optional<json> any(JSCValue* value, int depth) {
    if (values_left_ == 0 || depth > kMaxArgsDepth) return std::nullopt;
    --values_left_;
    if (jsc_value_is_null(value) || jsc_value_is_undefined(value)) return json(nullptr);
    if (jsc_value_is_boolean(value)) return json(static_cast<bool>(jsc_value_to_boolean(value)));
    if (jsc_value_is_number(value)) return number_from_js(jsc_value_to_double(value));
    if (jsc_value_is_string(value)) {
      auto text = string(value);
      if (!text) return std::nullopt;
      return json(std::move(*text));
    }
    if (jsc_value_is_array(value)) return array(value, depth);
    if (jsc_value_is_object(value)) return object(value, depth);
    return std::nullopt;
  }

 private:
  bool is_well_formed(JSCValue* text) {
    if (!well_formed_) return false;
    const auto answer = adopt(jsc_value_function_call(well_formed_.get(), JSC_TYPE_VALUE, text, G_TYPE_NONE));
    return answer && jsc_value_is_boolean(answer.get()) && jsc_value_to_boolean(answer.get());
  }

  std::optional<json> array(JSCValue* value, int depth) {
    const double length = jsc_value_to_double(member(value, "length").get());
    // A sparse array may claim billions of slots; refuse before walking them.
    if (!(length >= 0) || length > static_cast<double>(values_left_)) return std::nullopt;
    json out = json::array();
    for (guint i = 0; i < static_cast<guint>(length); ++i) {
      const auto item = adopt(jsc_value_object_get_property_at_index(value, i));
      auto converted = any(item.get(), depth + 1);  // a hole is undefined: null, as JSON.stringify writes it
      if (!converted) return std::nullopt;
      out.push_back(std::move(*converted));
    }
    return out;
  }

  std::optional<json> object(JSCValue* value, int depth) {
    json out = json::object();
    gchar** names = jsc_value_object_enumerate_properties(value);
    bool ok = names == nullptr || g_strv_length(names) <= values_left_;
    for (gchar** name = names; ok && name != nullptr && *name != nullptr; ++name) {
      const auto item = member(value, *name);
      if (jsc_value_is_undefined(item.get())) continue;  // JSON.stringify leaves such members out
      auto converted = any(item.get(), depth + 1);
      if (converted) {
        out[*name] = std::move(*converted);
      } else {
        ok = false;
      }
    }
    g_strfreev(names);
    if (!ok) return std::nullopt;
    return out;
  }

  GObjectPtr<JSCValue> well_formed_;
  std::size_t values_left_ = kMaxArgsValues;
};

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
    // Posted as an object, not as JSON text: WebKit copies a long string as it is, where
    // stringifying escapes every quote of a state payload and the host would parse it all again.
    var posted;
    try {
      posted = handler.postMessage(message);
    } catch (error) {
      return Promise.reject(String(error && error.message || error));
    }
    return posted.then(function (reply) {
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

std::optional<json> json_from_js(JSCValue* value) {
  JsReader reader(jsc_value_get_context(value));
  return reader.any(value, 0);
}

std::optional<BridgeMessage> read_bridge_message(JSCValue* message) {
  if (!jsc_value_is_object(message) || jsc_value_is_array(message)) return std::nullopt;
  JsReader reader(jsc_value_get_context(message));
  auto key = reader.string(member(message, "key").get());
  auto cmd = reader.string(member(message, "cmd").get());
  if (!key || !cmd) return std::nullopt;
  BridgeMessage out;
  out.key = std::move(*key);
  out.command_key = std::move(*cmd);
  if (const auto body = member(message, "body"); !jsc_value_is_undefined(body.get())) {
    const auto text = reader.string(body.get());
    auto bytes = text ? base64_decode(*text) : std::nullopt;
    if (!bytes) return std::nullopt;
    out.has_raw_body = true;
    out.raw_body = std::move(*bytes);
    if (const auto headers = member(message, "headers"); !jsc_value_is_undefined(headers.get())) {
      if (!jsc_value_is_object(headers.get()) || jsc_value_is_array(headers.get())) return std::nullopt;
      gchar** names = jsc_value_object_enumerate_properties(headers.get());
      bool ok = true;
      for (gchar** name = names; ok && name != nullptr && *name != nullptr; ++name) {
        auto value = reader.string(member(headers.get(), *name).get());
        if (value) {
          out.headers[*name] = std::move(*value);
        } else {
          ok = false;
        }
      }
      g_strfreev(names);
      if (!ok) return std::nullopt;
    }
  } else if (const auto args = member(message, "args"); !jsc_value_is_undefined(args.get())) {
    auto converted = reader.any(args.get(), 0);
    if (!converted) return std::nullopt;
    out.args = std::move(*converted);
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
