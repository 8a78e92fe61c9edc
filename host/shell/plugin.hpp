// The contract between the shell's invoke bridge and the native services ("opener", "dialog",
// "fs", "sql"). The bridge checks every request against the permission set on the main thread;
// only a request that passed reaches a service, together with the scope entries of the grants
// that let it through. Services run on a worker thread and answer exactly once, from any thread;
// the shell delivers the answer to the page on the main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelvar::shell {

// Allow and deny entries that apply to one request: those of the matching grants' command
// scopes followed by the service's global scope. Only the service interprets the entries.
struct ScopeEntries {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

struct InvokeRequest {
  std::string command;  // the command name after '|', e.g. "load"
  nlohmann::json args = nlohmann::json::object();  // JSON arguments; empty object with a raw body
  bool has_raw_body = false;
  std::string raw_body;  // the request body's bytes when the page sent bytes instead of arguments
  std::map<std::string, std::string> headers;  // request headers (e.g. "path", "options")
  ScopeEntries scope;
};

// The answer to one request: a JSON value, raw bytes, a plain refusal text, or one of these
// already framed for the page by the shell (see AnswerFramer).
struct InvokeResponse {
  enum class Kind { Json, Bytes, Error, Framed };
  Kind kind = Kind::Json;
  nlohmann::json value;
  std::string bytes;
  std::string error;
  std::vector<std::string> framed;  // the answer's body in pieces, to be sent as they are

  static InvokeResponse json(nlohmann::json v) { return {Kind::Json, std::move(v), {}, {}, {}}; }
  static InvokeResponse raw(std::string b) { return {Kind::Bytes, nullptr, std::move(b), {}, {}}; }
  static InvokeResponse fail(std::string text) { return {Kind::Error, nullptr, {}, std::move(text), {}}; }
  static InvokeResponse framed_as(std::vector<std::string> pieces) {
    return {Kind::Framed, nullptr, {}, {}, std::move(pieces)};
  }
};

// Callable from any thread, exactly once per request.
using Responder = std::function<void(InvokeResponse)>;

// Turns an answer made before its request into the very body the shell would send for it, so
// that a service answering ahead of the page (a large stored state at a start) has the framing,
// deflating included, done off the request's path, without knowing the bridge's wire format.
using AnswerFramer = std::function<InvokeResponse(InvokeResponse)>;

// What a service may know of the application it is built into.
struct AppEnvironment {
  std::filesystem::path data_dir;  // the per-user application folder (may not exist yet)
  std::string identifier;          // e.g. "com.pelvar.app"
  std::string version;             // e.g. "0.1.1"
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  // The service name, the middle part of "plugin:NAME|command".
  virtual std::string name() const = 0;
  // Whether the service answers this command name; unknown ones are "Command … not found".
  virtual bool knows(std::string_view command) const = 0;
  // Script injected into every page before the page's own script runs; empty for none.
  virtual std::string page_script() const { return {}; }
  // Called once when the application is built, on the main thread, in registration order,
  // just before initialise().
  virtual void attach(const AppEnvironment& environment) { (void)environment; }
  // Called once when the application is built, on the main thread, in registration order.
  virtual void initialise() {}
  // Runs one passed request. Called on a worker thread of the shell's pool.
  virtual void invoke(InvokeRequest request, Responder respond) = 0;
  // Called on the main thread when the last window has closed, before the process exits.
  virtual void shutdown() {}
};

}  // namespace pelvar::shell
