// The wire format of the invoke bridge between the injected page script and the host: the
// per-process invoke key, the page script that defines `window.__PELVAR_BRIDGE__`, the message
// the script posts, and the reply envelope it turns into a resolved or rejected promise.
#pragma once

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

// Nothing when the text is not a message of that shape (not JSON, wrong member types, a body
// that is not base64, a header that is not a string).
std::optional<BridgeMessage> parse_bridge_message(std::string_view text);

// {"ok":true,"value":…}, {"ok":true,"bytes":"<base64>"} or {"ok":false,"error":"…"}; text that is
// not valid UTF-8 is repaired rather than failing the reply.
std::string reply_envelope(const InvokeResponse& response);

}  // namespace pelvar::shell
