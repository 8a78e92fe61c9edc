// The catalogue of permissions that the shell and its services declare: per manifest, one
// permission per command to allow it and one to deny it, a few broader permissions and
// permission sets, and a default set. The main window's granted commands are resolved from it
// once at start-up; no request check reads the catalogue itself.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelvar::config {

struct PermissionEntry {
  std::string identifier;
  std::vector<std::string> allowed_commands;  // command names, without service prefix
  std::vector<std::string> denied_commands;
  std::optional<std::vector<nlohmann::json>> scope_allow;
  std::optional<std::vector<nlohmann::json>> scope_deny;
};

// Members name a permission or set of the same manifest, or, in the "core" manifest's default
// set, another manifest's permission as "MANIFEST:IDENTIFIER" (e.g. "core:path:default").
struct PermissionSet {
  std::string identifier;
  std::vector<std::string> permissions;
};

struct PermissionManifest {
  PermissionSet default_set;  // identifier "default"
  std::map<std::string, PermissionEntry> permissions;
  std::map<std::string, PermissionSet> permission_sets;
};

// Ordered by manifest name: "core", "core:app", ..., "dialog", "fs", "opener", "sql".
using PermissionCatalogue = std::map<std::string, PermissionManifest>;

PermissionCatalogue build_permission_catalogue();

// The service name behind a manifest: "core:path" -> "path", "sql" -> "sql".
std::string manifest_service(const std::string& manifest_name);

}  // namespace pelvar::config
