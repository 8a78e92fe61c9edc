// The permission set of the main window and the check of every bridge request against it.
//
// Invariants: the set is resolved once at start-up from the permission catalogue and never
// changes; nothing is remembered between requests; a request that is not granted never reaches
// a service. Command keys are compared byte for byte (no case folding, no trimming).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/permission_catalogue.hpp"
#include "shell/plugin.hpp"

namespace pelvar::config {

// Where the page that sent a request was loaded from: one of the shell's own addresses
// (local), or anything else (remote, with the page's URL).
struct RequestOrigin {
  std::optional<std::string> remote_url;  // empty: local

  static RequestOrigin local() { return {}; }
  static RequestOrigin remote(std::string url) { return {std::move(url)}; }
  bool is_local() const { return !remote_url; }
};

using ScopeId = std::size_t;

struct CommandGrant {
  std::optional<std::string> remote_url_pattern;  // empty: the grant is for local pages
  std::vector<std::string> window_patterns;       // glob patterns over the window label
  std::vector<std::string> webview_patterns;      // glob patterns over the web view label
  std::optional<ScopeId> scope;                   // key into Authority::command_scopes
};

// Allow and deny entries; only the service concerned interprets them.
struct GrantScope {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

// Command key ("plugin:SERVICE|COMMAND") to its grants, ordered by key in byte order.
using GrantedCommands = std::map<std::string, std::vector<CommandGrant>>;

// Everything the bridge consults: the resolved grants with their scopes. The catalogue travels
// with it so that it is complete; no check reads the catalogue.
struct Authority {
  PermissionCatalogue catalogue;
  GrantedCommands granted;
  GrantedCommands denied;
  std::map<ScopeId, GrantScope> command_scopes;
  std::map<std::string, GrantScope> global_scopes;  // by service name
  bool host_commands_under_permission = false;      // the host defines no commands of its own
};

// Builds the catalogue and resolves the main window's permissions from it. Throws
// std::logic_error when a permission reference does not resolve (a build-time fault).
Authority build_authority();

// The grants of `key` that match the sender, or nothing when the request is refused.
std::optional<std::vector<CommandGrant>> resolve_command_access(const Authority& authority,
                                                                std::string_view key,
                                                                std::string_view window_label,
                                                                std::string_view webview_label,
                                                                const RequestOrigin& origin);

// What the shell serves itself; decides which pages count as local.
struct ShellAddresses {
  std::string asset_scheme;  // scheme of the asset address in lower case, e.g. "pelvar"
  std::string asset_authority;  // host (and ":port", if any) of the asset address
  std::vector<std::string> custom_schemes;  // further schemes the shell serves (lower case); local
  // The shell's internal channel-fetch command key, which is never refused; empty when the shell
  // has none.
  std::string channel_fetch_key;
};

// Local when the page's scheme and authority are exactly those of the asset address, or its
// scheme is another scheme the shell serves; remote with the page's URL otherwise.
RequestOrigin request_origin(std::string_view page_url, const ShellAddresses& shell);

struct BridgeRequest {
  std::string_view key;
  std::string_view window_label;
  std::string_view webview_label;
  std::string_view page_url;  // the web view's own current address, never a field of the message
};

// A request that may go to its service, with the scope entries that apply to it.
struct PassedRequest {
  std::string service;
  std::string command;
  shell::ScopeEntries scope;
};

// A refused request; `text` is the exact text the page's promise is rejected with.
struct Refusal {
  std::string text;
};

using BridgeDecision = std::variant<PassedRequest, Refusal>;

// Whether a registered service of this name answers this command name.
using ServiceLookup = std::function<bool(std::string_view service, std::string_view command)>;

// The whole decision on one bridge request whose invoke key the shell has already checked:
// origin, grant lookup, and the "not allowed by ACL" / "not found" refusals, in that order.
BridgeDecision decide_bridge_request(const Authority& authority, const ShellAddresses& shell,
                                     const BridgeRequest& request, const ServiceLookup& knows);

// The URL opener's check before anything is opened: nothing when `url` may be opened (with
// `program`, when one is given), otherwise the refusal text.
std::optional<std::string> open_url_refusal(const shell::ScopeEntries& scope, std::string_view url,
                                            const std::optional<std::string>& program);

}  // namespace pelvar::config
