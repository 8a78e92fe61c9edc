// Resolution of the main window's permissions, and the check of one bridge request.
//
// Order of the check (each step only runs when the previous one did not decide):
//   1. the page's origin, from the web view's own address;
//   2. the denied commands, then the granted commands, looked up byte for byte, keeping only the
//      grants whose context and label patterns match the sender;
//   3. a key without "plugin:" from a local page is the host's own command: there are none, so
//      it is "not found";
//   4. no matching grant (and not the shell's channel-fetch key): "not allowed by ACL";
//   5. no service or command to answer it: "not found".
// A refused request changes nothing; every request is checked anew.
#include "config/permissions.hpp"

#include <algorithm>
#include <stdexcept>

#include "config/glob.hpp"
#include "config/web_address.hpp"

namespace pelvar::config {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";
constexpr std::string_view kMainWindow = "main";

// A permission named from outside, with a scope of its own given with the reference.
struct PermissionReference {
  std::string name;  // "MANIFEST:IDENTIFIER"; "default" names the manifest's default set
  GrantScope scope;
};

// What the main window is given. Only https addresses may be handed to the system browser.
std::vector<PermissionReference> main_window_references() {
  return {{"core:default", {}},
          {"dialog:allow-open", {}},
          {"dialog:allow-save", {}},
          {"fs:allow-read-text-file", {}},
          {"fs:allow-write-text-file", {}},
          {"opener:allow-open-url", {{nlohmann::json{{"url", "https://*"}}}, {}}},
          {"sql:default", {}},
          {"sql:allow-execute", {}}};
}

std::string command_key(const std::string& manifest_name, const std::string& command) {
  return std::string(kPluginPrefix) + manifest_service(manifest_name) + "|" + command;
}

// Resolves permission references into grants for one window. Sets are followed recursively;
// the depth limit only guards against a cycle introduced by a faulty catalogue edit.
class Resolver {
 public:
  Resolver(Authority& authority, CommandGrant base) : authority_(authority), base_(std::move(base)) {}

  void resolve(const PermissionReference& reference) {
    const auto colon = reference.name.rfind(':');
    if (colon == std::string::npos) throw std::logic_error("bad permission " + reference.name);
    resolve(reference.name.substr(0, colon), reference.name.substr(colon + 1), reference.scope, 0);
  }

 private:
  void resolve(const std::string& manifest_name, const std::string& id, const GrantScope& scope,
               int depth) {
    if (depth > 8) throw std::logic_error("permission sets nest too deep at " + id);
    const auto manifest = authority_.catalogue.find(manifest_name);
    if (manifest == authority_.catalogue.end()) {
      throw std::logic_error("unknown permission manifest " + manifest_name);
    }
    const PermissionManifest& m = manifest->second;
    const PermissionSet* set = id == "default" ? &m.default_set : nullptr;
    if (!set) {
      if (const auto it = m.permission_sets.find(id); it != m.permission_sets.end()) set = &it->second;
    }
    if (set) {
      for (const auto& member : set->permissions) {
        const auto colon = member.rfind(':');
        if (colon == std::string::npos) resolve(manifest_name, member, scope, depth + 1);
        else resolve(member.substr(0, colon), member.substr(colon + 1), scope, depth + 1);
      }
      return;
    }
    const auto entry = m.permissions.find(id);
    if (entry == m.permissions.end()) {
      throw std::logic_error("unknown permission " + manifest_name + ":" + id);
    }
    apply(manifest_name, entry->second, scope);
  }

  void apply(const std::string& manifest_name, const PermissionEntry& entry,
             const GrantScope& reference_scope) {
    GrantScope own;
    if (entry.scope_allow) own.allow = *entry.scope_allow;
    if (entry.scope_deny) own.deny = *entry.scope_deny;

    // Entries of a permission without commands apply to the whole service.
    if (entry.allowed_commands.empty() && entry.denied_commands.empty()) {
      if (!own.allow.empty() || !own.deny.empty()) {
        auto& global = authority_.global_scopes[manifest_service(manifest_name)];
        global.allow.insert(global.allow.end(), own.allow.begin(), own.allow.end());
        global.deny.insert(global.deny.end(), own.deny.begin(), own.deny.end());
      }
      return;
    }

    own.allow.insert(own.allow.end(), reference_scope.allow.begin(), reference_scope.allow.end());
    own.deny.insert(own.deny.end(), reference_scope.deny.begin(), reference_scope.deny.end());
    CommandGrant grant = base_;
    if (!own.allow.empty() || !own.deny.empty()) {
      grant.scope = authority_.command_scopes.size();
      authority_.command_scopes.emplace(*grant.scope, std::move(own));
    }
    for (const auto& command : entry.allowed_commands) {
      authority_.granted[command_key(manifest_name, command)].push_back(grant);
    }
    for (const auto& command : entry.denied_commands) {
      authority_.denied[command_key(manifest_name, command)].push_back(base_);
    }
  }

  Authority& authority_;
  CommandGrant base_;
};

bool context_matches(const CommandGrant& grant, const RequestOrigin& origin) {
  if (!grant.remote_url_pattern || !origin.remote_url) {
    return !grant.remote_url_pattern && !origin.remote_url;
  }
  return glob_match(*grant.remote_url_pattern, *origin.remote_url);
}

bool any_matches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return glob_match(pattern, label); });
}

bool labels_match(const CommandGrant& grant, std::string_view window_label,
                  std::string_view webview_label) {
  return any_matches(grant.webview_patterns, webview_label) ||
         any_matches(grant.window_patterns, window_label);
}

std::string not_allowed(std::string_view key) {
  return "Command " + std::string(key) + " not allowed by ACL";
}

std::string not_found(std::string_view key) { return "Command " + std::string(key) + " not found"; }

shell::ScopeEntries scope_entries(const Authority& authority, const std::vector<CommandGrant>& grants,
                                  const std::string& service) {
  shell::ScopeEntries entries;
  const auto append = [&](const GrantScope& scope) {
    entries.allow.insert(entries.allow.end(), scope.allow.begin(), scope.allow.end());
    entries.deny.insert(entries.deny.end(), scope.deny.begin(), scope.deny.end());
  };
  for (const auto& grant : grants) {
    if (grant.scope) append(authority.command_scopes.at(*grant.scope));
  }
  if (const auto global = authority.global_scopes.find(service); global != authority.global_scopes.end()) {
    append(global->second);
  }
  return entries;
}

// An opener entry names a URL pattern and no program, so it matches only requests without one.
bool url_entry_matches(const nlohmann::json& entry, std::string_view url,
                       const std::optional<std::string>& program) {
  if (program || !entry.is_object()) return false;
  const auto pattern = entry.find("url");
  return pattern != entry.end() && pattern->is_string() &&
         glob_match(pattern->get_ref<const std::string&>(), url);
}

}  // namespace

Authority build_authority() {
  Authority authority;
  authority.catalogue = build_permission_catalogue();
  Resolver resolver(authority, CommandGrant{std::nullopt, {std::string(kMainWindow)}, {}, std::nullopt});
  for (const auto& reference : main_window_references()) resolver.resolve(reference);
  return authority;
}

std::optional<std::vector<CommandGrant>> resolve_command_access(const Authority& authority,
                                                                std::string_view key,
                                                                std::string_view window_label,
                                                                std::string_view webview_label,
                                                                const RequestOrigin& origin) {
  const std::string exact_key(key);
  if (authority.denied.contains(exact_key)) return std::nullopt;
  const auto granted = authority.granted.find(exact_key);
  if (granted == authority.granted.end()) return std::nullopt;
  std::vector<CommandGrant> kept;
  for (const auto& grant : granted->second) {
    if (context_matches(grant, origin) && labels_match(grant, window_label, webview_label)) {
      kept.push_back(grant);
    }
  }
  if (kept.empty()) return std::nullopt;
  return kept;
}

RequestOrigin request_origin(std::string_view page_url, const ShellAddresses& shell) {
  const auto address = parse_web_address(page_url);
  if (address) {
    if (address->scheme == shell.asset_scheme && address->authority == shell.asset_authority) {
      return RequestOrigin::local();
    }
    if (std::find(shell.custom_schemes.begin(), shell.custom_schemes.end(), address->scheme) !=
        shell.custom_schemes.end()) {
      return RequestOrigin::local();
    }
  }
  return RequestOrigin::remote(std::string(page_url));
}

BridgeDecision decide_bridge_request(const Authority& authority, const ShellAddresses& shell,
                                     const BridgeRequest& request, const ServiceLookup& knows) {
  const auto origin = request_origin(request.page_url, shell);
  const auto grants = resolve_command_access(authority, request.key, request.window_label,
                                             request.webview_label, origin);
  if (!request.key.starts_with(kPluginPrefix)) {
    if (origin.is_local() && !authority.host_commands_under_permission) {
      return Refusal{not_found(request.key)};
    }
  }
  const bool channel_fetch = !shell.channel_fetch_key.empty() && request.key == shell.channel_fetch_key;
  if (!grants && !channel_fetch) return Refusal{not_allowed(request.key)};
  if (!request.key.starts_with(kPluginPrefix)) {
    return Refusal{not_found(request.key)};  // the host has no commands of its own
  }

  const auto rest = request.key.substr(kPluginPrefix.size());
  const auto bar = rest.find('|');
  PassedRequest passed;
  passed.service = std::string(rest.substr(0, bar));
  passed.command = bar == std::string_view::npos ? std::string() : std::string(rest.substr(bar + 1));
  if (!knows || !knows(passed.service, passed.command)) return Refusal{not_found(request.key)};
  passed.scope = scope_entries(authority, grants.value_or(std::vector<CommandGrant>{}), passed.service);
  return passed;
}

std::optional<std::string> open_url_refusal(const shell::ScopeEntries& scope, std::string_view url,
                                            const std::optional<std::string>& program) {
  const auto matches = [&](const nlohmann::json& entry) { return url_entry_matches(entry, url, program); };
  const bool denied = std::any_of(scope.deny.begin(), scope.deny.end(), matches);
  const bool allowed = std::any_of(scope.allow.begin(), scope.allow.end(), matches);
  if (!denied && allowed) return std::nullopt;
  std::string text = "Not allowed to open url " + std::string(url);
  if (program) text += " with " + *program;
  return text;
}

}  // namespace pelvar::config
