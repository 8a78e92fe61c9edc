// The wire format of the invoke bridge between the injected page script and the host: the
// per-process invoke key, the page script that defines `window.__PELVAR_BRIDGE__`, the request
// the script sends, and the reply envelope it turns into a resolved or rejected promise.
//
// A request is a `fetch` POST to the asset scheme's bridge address. Its HTTP headers carry the
// invoke key and the command key (percent-encoded, so that every character survives); its body
// is bytes that only this module interprets, with limits of its own, on a worker thread. The page
// can therefore hand the host nothing that WebKit would first have to build into a script value
// inside the host process.
//
// Body: one line of JSON text, a line feed, then a tail of bytes.
// - JSON arguments: the line is {"texts":[n, …],"args":<args>}. Every text longer than
//   kLongTextChars travels in the tail in UTF-8, one after the other, n being its length in
//   UTF-16 units (its length in the page); in `args` it is replaced by U+0000 followed by its
//   index ("\u00000"). A short text that itself begins with U+0000 gets one more U+0000 in front.
//   A state payload thus crosses as it is, without being escaped into and parsed back out of JSON
//   text, and the page hands it to WebKit as text: WebKit's own UTF-8 encoding of a body is many
//   times quicker than a TextEncoder in the page.
// - Raw bytes: the line is {"headers":{name: text, …}} and the tail is the body.
//
// Long texts of more than kPartChars units in all cross in parts: the tail goes first, in part
// requests of up to about kPartChars units each ("Pelvar-Part: NAME/INDEX", answered with null), then
// the line alone as the final request ("Pelvar-Parts: NAME/COUNT"), which the command answers.
// NAME is 32 lowercase hex digits the page draws at random for each request. Each part carries
// the invoke key and the command like any request and is checked as one. A part's body is its
// share of the tail deflated in zlib's format (part_deflater.js), whose Adler-32 the host checks
// as it inflates it; the tail the final request finds is the parts inflated and joined.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gio/gio.h>

#include <nlohmann/json.hpp>

#include "shell/plugin.hpp"

namespace pelvar::shell {

// The path of the bridge address under the asset scheme; only POST requests to it are bridge
// requests.
inline constexpr std::string_view kBridgePath = "/.pelvar/invoke";
inline constexpr const char* kInvokeKeyHeader = "Pelvar-Invoke-Key";
inline constexpr const char* kCommandHeader = "Pelvar-Command";

inline constexpr const char* kPartHeader = "Pelvar-Part";
inline constexpr const char* kPartsHeader = "Pelvar-Parts";
inline constexpr std::size_t kMaxParts = 4096;
inline constexpr std::size_t kPartChars = std::size_t{4} << 20;
// The most bytes a part inflates to: a UTF-16 unit takes at most three bytes of UTF-8, and a
// part takes one unit more than kPartChars when a surrogate pair straddles its end.
inline constexpr std::size_t kMaxPartBytes = 3 * (kPartChars + 1);
// An answer whose long texts exceed this many bytes in all carries them deflated, in pieces of
// about this many bytes each (see deflated_texts.hpp).
inline constexpr std::size_t kDeflatedAnswerBytes = std::size_t{4} << 20;

// Limits of what the host reads from one request.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxLineBytes = std::size_t{8} << 20;
inline constexpr int kMaxArgsDepth = 64;
inline constexpr std::size_t kMaxArgsValues = std::size_t{1} << 20;
// Texts longer than this (in UTF-16 units) travel in the tail.
inline constexpr std::size_t kLongTextChars = 1024;

// 32 random bytes from the kernel as 64 hex digits. Only the shell's own page scripts know it.
std::string draw_invoke_key();

// The page script injected at document start into the top frame, with the key and the bridge's
// full address (`endpoint`) baked in.
std::string bridge_page_script(std::string_view invoke_key, std::string_view endpoint);

// The command key from its header value; nothing for a value that is not valid percent-encoding
// or that decodes to a NUL byte.
std::optional<std::string> decode_command_header(const char* value);

// What one body carries to the service.
struct BridgeBody {
  nlohmann::json args = nlohmann::json::object();
  bool has_raw_body = false;
  std::string raw_body;
  std::map<std::string, std::string> headers;
};

// Why a body was refused, in words for the page ("nesting deeper than 64 levels").
struct BodyRefusal {
  std::string reason;
};

// Room first given to a body of unknown size: most requests are small.
inline constexpr std::size_t kFirstBodyRoom = std::size_t{64} << 10;
// Room first given to a part's body: a deflated part takes a fraction of its text's bytes, and
// even a text that hardly deflates takes few more than its kPartChars units, so it is read
// without moving it to larger room.
inline constexpr std::size_t kPartBodyRoom = 2 * kPartChars;

// The whole body from its stream (which may be null: no body); refused as soon as it passes
// `limit` bytes or fails to read. `room`: what the body is expected to need. Blocks: call on a
// worker.
std::variant<std::string, BodyRefusal> read_body_stream(GInputStream* stream, std::size_t limit = kMaxBodyBytes,
                                                        std::size_t room = kFirstBodyRoom);

// Reads one request body (already known to be at most kMaxBodyBytes). Refuses a body without its
// line, a line over kMaxLineBytes, nested deeper than kMaxArgsDepth inside `args` or holding
// more than kMaxArgsValues values, a line that is not JSON of the shapes above, text that is not
// valid UTF-8 or a lone surrogate, a tail whose texts do not fill it exactly (or whose sizes end
// inside a character), and a placeholder without its text.
// `tail`: the rest of the tail when it came apart from the body (in parts); the body then holds
// the line, its line feed and the start of the tail, if any.
std::variant<BridgeBody, BodyRefusal> read_bridge_body(std::string body, std::string tail = {});

// The answer's body, framed as a request body is (one JSON line, a line feed, a tail):
// {"ok":true,"texts":[n, …],"value":…} with the value's long texts in the tail and placeholders
// in their places, {"ok":true,"bytes":n} with the raw bytes in the tail, or {"ok":false,"error":"…"}
// with no tail. When the long texts exceed kDeflatedAnswerBytes in all, the line also holds
// "deflated":[m, …] and "inflated":[r, …], and the tail is their bytes in pieces of about
// kDeflatedAnswerBytes, each cut at a character's first byte and deflated on its own from r to m
// bytes; the pieces inflated and joined are the texts' bytes. Text in the line that is not valid UTF-8 is repaired rather than failing the reply.
// The body comes in pieces to be sent one after the other: the line with its line feed, then each
// long text (or the bytes) moved out of the answer, never copied.
// An answer already framed (InvokeResponse::Kind::Framed) is its pieces as they are.
std::vector<std::string> reply_envelope(InvokeResponse response);

// The AnswerFramer of this wire format: the answer framed now, as reply_envelope would frame it
// when it is sent.
InvokeResponse frame_ahead(InvokeResponse response);

}  // namespace pelvar::shell
