// The wire format of the invoke bridge between the injected page script and the host: the
// per-process invoke key, the page script that defines `window.__PELVAR_BRIDGE__`, the message
// the script posts, and the reply envelope it turns into a resolved or rejected promise.
#pragma once

#include <jsc/jsc.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/plugin.hpp"

namespace pelvar::shell {

// The name of the WebKit script-message handler the page script posts to.
inline constexpr std::string_view kBridgeHandlerName = "pelvar";

// 32 random bytes from the kernel as 64 hex digits. Only the shell's own page scripts know it.
std::string draw_invoke_key();

// The page script injected at document start into the top frame, with the key baked in.
std::string bridge_page_script(std::string_view invoke_key);

// One posted message: {key, cmd, args} or {key, cmd, body (base64), headers}.
struct BridgeMessage {
  std::string key;
  std::string command_key;  // "plugin:SERVICE|COMMAND"
  nlohmann::json args = nlohmann::json::object();
  bool has_raw_body = false;
  std::string raw_body;
  std::map<std::string, std::string> headers;
};

// Reads the message object exactly as the page script posted it, without a detour through JSON
// text: a 1 MB payload costs a copy, not a parse. Nothing when the value is not a message of that
// shape (not an object, wrong member types, a body that is not base64, a header that is not a
// string) or when `args` is not plain JSON data (see json_from_js). Call on the thread that owns
// the value's context (the main thread).
std::optional<BridgeMessage> read_bridge_message(JSCValue* message);

// The JSON value the page's JSON.stringify would have produced for plain data: undefined members
// left out, undefined array slots and non-finite numbers as null, whole numbers as integers.
// Nothing for a string that is not well-formed UTF-16 (a lone surrogate), nesting deeper than
// kMaxArgsDepth (which also stops a cycle) or more than kMaxArgsValues values in all (a sparse
// array can claim any length).
inline constexpr int kMaxArgsDepth = 64;
inline constexpr std::size_t kMaxArgsValues = 1 << 20;
std::optional<nlohmann::json> json_from_js(JSCValue* value);

// {"ok":true,"value":…}, {"ok":true,"bytes":"<base64>"} or {"ok":false,"error":"…"}; text that is
// not valid UTF-8 is repaired rather than failing the reply.
std::string reply_envelope(const InvokeResponse& response);

}  // namespace pelvar::shell
