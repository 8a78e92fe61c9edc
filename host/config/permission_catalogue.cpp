// The catalogue is generated from the services' command lists and a few naming rules rather
// than written out permission by permission: 491 permissions typed by hand would hide a typo
// that silently widens or narrows a grant.
#include "config/permission_catalogue.hpp"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace pelvar::config {
namespace {

using Names = std::vector<std::string>;

// "read_text_file" -> "read-text-file": permission identifiers use hyphens.
std::string hyphenated(std::string_view command) {
  std::string id(command);
  std::replace(id.begin(), id.end(), '_', '-');
  return id;
}

// Permission keys and default-set members both come from this function in the core services, so
// the two spellings cannot drift apart.
std::string allow_id(std::string_view command) { return "allow-" + hyphenated(command); }

// Turns command names into set members, keeping their order.
Names allow_ids(const Names& commands) {
  Names ids;
  for (const auto& command : commands) ids.push_back(allow_id(command));
  return ids;
}

// Both scopes start absent. An empty command list is valid and marks an entry that carries only
// scope, which the resolver adds to the whole service instead of to one command.
PermissionEntry allowing(std::string id, Names commands) {
  return PermissionEntry{std::move(id), std::move(commands), {}, std::nullopt, std::nullopt};
}

// The commands go into the third field here; swapping it with the second would turn a denial into
// a grant.
PermissionEntry denying(std::string id, Names commands) {
  return PermissionEntry{std::move(id), {}, std::move(commands), std::nullopt, std::nullopt};
}

// The identifier is copied first because the entry is moved into the map, and the error text still
// needs it afterwards. A second permission with the same identifier throws instead of replacing or
// being dropped, so a command listed twice stops the build of the catalogue.
void add(PermissionManifest& manifest, PermissionEntry entry) {
  auto id = entry.identifier;
  if (!manifest.permissions.emplace(id, std::move(entry)).second) {
    throw std::logic_error("duplicate permission " + id);
  }
}

// The identifier is copied into both the map key and the set, so the two agree. Members are not
// checked here and may name permissions that are added later.
void add_set(PermissionManifest& manifest, std::string id, Names members) {
  manifest.permission_sets.emplace(id, PermissionSet{id, std::move(members)});
}

// One "allow-" and one "deny-" permission for every command of the service.
PermissionManifest with_command_pairs(const Names& commands, Names default_members) {
  PermissionManifest manifest;
  // The default set lives in its own field, not in permission_sets, and lookups reach it through
  // the reserved identifier "default". Its members may name entries that the caller adds after
  // this function returns.
  manifest.default_set = PermissionSet{"default", std::move(default_members)};
  for (const auto& command : commands) {
    // Only the identifier is hyphenated. For "emit_to" the key is "allow-emit-to", but the stored
    // command stays "emit_to", since grant keys are built from it and compared byte for byte with
    // requests.
    add(manifest, allowing(allow_id(command), {command}));
    add(manifest, denying("deny-" + hyphenated(command), {command}));
  }
  return manifest;
}

// ---- core services --------------------------------------------------------------------------

const Names kAppDefault = {"version", "name", "shell_version", "identifier", "bundle_type",
                           "register_listener", "remove_listener", "supports_multiple_windows"};
// A service whose whole command list is its default set needs no second list: these 4 commands
// give 8 permissions, and the default set names the 4 that allow.
const Names kEventDefault = {"listen", "unlisten", "emit", "emit_to"};
const Names kImageDefault = {"new", "from_bytes", "from_path", "rgba", "size"};
const Names kMenuDefault = {"new", "append", "prepend", "insert", "remove", "remove_at", "items",
                            "get", "popup", "create_default", "set_as_app_menu",
                            "set_as_window_menu", "text", "set_text", "is_enabled", "set_enabled",
                            "set_accelerator", "set_as_windows_menu_for_nsapp",
                            "set_as_help_menu_for_nsapp", "is_checked", "set_checked", "set_icon"};
const Names kPathDefault = {"resolve_directory", "resolve", "normalize", "join",
                            "dirname", "extname", "basename", "is_absolute"};
const Names kResourcesDefault = {"close"};
const Names kTrayDefault = {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu",
                            "set_tooltip", "set_title", "set_visible", "set_temp_dir_path",
                            "set_icon_as_template", "set_icon_with_as_template",
                            "set_show_menu_on_left_click"};
const Names kWebviewDefault = {"get_all_webviews", "webview_position", "webview_size",
                               "internal_toggle_devtools"};
const Names kWindowDefault = {
    "get_all_windows", "scale_factor", "inner_position", "outer_position", "inner_size",
    "outer_size", "is_fullscreen", "is_minimized", "is_maximized", "is_focused", "is_decorated",
    "is_resizable", "is_maximizable", "is_minimizable", "is_closable", "is_visible", "is_enabled",
    "title", "current_monitor", "primary_monitor", "monitor_from_point", "available_monitors",
    "cursor_position", "theme", "is_always_on_top", "activity_name", "scene_identifier",
    "internal_toggle_maximize"};

// Commands of a core service beyond those its default set allows.
const Names kAppOthers = {"app_hide", "app_show", "default_window_icon",
                          "fetch_data_store_identifiers", "remove_data_store", "set_app_theme",
                          "set_dock_visibility"};
// Commands listed here get their allow and deny permissions but stay out of the default set, so
// "core:default" does not grant them and a window needs an explicit reference. Moving a name to
// the default list widens what the main window may do.
const Names kWebviewOthers = {
    "clear_all_browsing_data", "create_webview", "create_webview_window", "print", "reparent",
    "set_webview_auto_resize", "set_webview_background_color", "set_webview_focus",
    "set_webview_position", "set_webview_size", "set_webview_zoom", "webview_close",
    "webview_hide", "webview_show"};
const Names kWindowOthers = {
    "center", "close", "create", "destroy", "hide", "maximize", "minimize",
    "request_user_attention", "set_always_on_bottom", "set_always_on_top", "set_background_color",
    "set_badge_count", "set_badge_label", "set_closable", "set_content_protected",
    "set_cursor_grab", "set_cursor_icon", "set_cursor_position", "set_cursor_visible",
    "set_decorations", "set_effects", "set_enabled", "set_focus", "set_focusable",
    "set_fullscreen", "set_icon", "set_ignore_cursor_events", "set_max_size", "set_maximizable",
    "set_min_size", "set_minimizable", "set_overlay_icon", "set_position", "set_progress_bar",
    "set_resizable", "set_shadow", "set_simple_fullscreen", "set_size", "set_size_constraints",
    "set_skip_taskbar", "set_theme", "set_title", "set_title_bar_style",
    "set_visible_on_all_workspaces", "show", "start_dragging", "start_resize_dragging",
    "toggle_maximize", "unmaximize", "unminimize"};

// Takes the first list by value so that the caller's constant stays untouched. Repeats are kept,
// and a name present in both lists later makes add throw.
Names joined(Names first, const Names& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A core service whose default set allows `defaults` and which also has `others`.
PermissionManifest core_service(const Names& defaults, const Names& others = {}) {
  // Pairs are made for both lists, but only the first feeds the default set. For core:app that is
  // 8 + 7 commands, hence 30 permissions and 8 default members.
  return with_command_pairs(joined(defaults, others), allow_ids(defaults));
}

// Has no permissions of its own. Its members cross into other manifests: the resolver splits at
// the last colon, so "core:path:default" leads to the default set of manifest "core:path". The
// part before that colon must match a key used in build_permission_catalogue, or resolving throws.
PermissionManifest core_manifest() {
  PermissionManifest manifest;
  manifest.default_set = PermissionSet{
      "default",
      {"core:path:default", "core:event:default", "core:window:default", "core:webview:default",
       "core:app:default", "core:image:default", "core:resources:default", "core:menu:default",
       "core:tray:default"}};
  return manifest;
}

// ---- native services ------------------------------------------------------------------------

PermissionManifest dialog_manifest() {
  // Three commands give six permissions; the four aliases below bring the total to ten.
  auto manifest = with_command_pairs({"message", "open", "save"},
                                     {"allow-message", "allow-save", "allow-open"});
  // The page's ask and confirm boxes are messages of the dialog service.
  add(manifest, allowing("allow-ask", {"message"}));
  // Grants the same command as allow-message and allow-ask, so holding one of the three is enough
  // to send any message request. The permission check cannot tell the kinds of box apart.
  add(manifest, allowing("allow-confirm", {"message"}));
  add(manifest, denying("deny-ask", {"message"}));
  add(manifest, denying("deny-confirm", {"message"}));
  return manifest;
}

PermissionManifest opener_manifest() {
  // The default set names allow-default-urls before it exists, which is fine because members are
  // looked up only when permissions are resolved.
  auto manifest = with_command_pairs({"open_path", "open_url", "reveal_item_in_dir"},
                                     {"allow-open-url", "allow-reveal-item-in-dir",
                                      "allow-default-urls"});
  // Without commands, its URL entries become global scope for the opener service once resolved,
  // and would then apply to each opener command. The main window references allow-open-url alone
  // with its own https entry, so these wider patterns do not reach it.
  auto urls = allowing("allow-default-urls", {});
  // The optional must hold a vector before the loop can append to it.
  urls.scope_allow = std::vector<nlohmann::json>{};
  for (const char* pattern : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    // The double braces make one JSON object, such as {"url": "tel:*"}, which is the form the URL
    // check looks for.
    urls.scope_allow->push_back({{"url", pattern}});
  }
  add(manifest, std::move(urls));
  return manifest;
}

// allow-execute is missing from the default set, so a window that may run statements must name it
// separately, as the main window's references do.
PermissionManifest sql_manifest() {
  return with_command_pairs({"close", "execute", "load", "select"},
                            {"allow-close", "allow-load", "allow-select"});
}

// These 27 commands give 54 of the manifest's 140 permissions; the others are added by hand or by
// folder in fs_manifest.
const Names kFsCommands = {
    "copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read",
    "read_dir", "read_file", "read_text_file", "read_text_file_lines",
    "read_text_file_lines_next", "remove", "rename", "seek", "size",
    "start_accessing_security_scoped_resource", "stat", "stop_accessing_security_scoped_resource",
    "truncate", "unwatch", "watch", "write", "write_file", "write_text_file"};

// The name becomes part of permission identifiers, while the variables are the path prefixes that
// those permissions cover.
struct BaseFolder {
  std::string name;
  Names variables;
};

// Each row adds three scope permissions and six sets to the fs manifest. "app" is the one row with
// several variables, so a single name covers all five application folders.
const std::vector<BaseFolder>& fs_base_folders() {
  static const std::vector<BaseFolder> folders = {
      {"app", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
      {"appcache", {"$APPCACHE"}}, {"appconfig", {"$APPCONFIG"}}, {"appdata", {"$APPDATA"}},
      {"applocaldata", {"$APPLOCALDATA"}}, {"applog", {"$APPLOG"}}, {"audio", {"$AUDIO"}},
      {"cache", {"$CACHE"}}, {"config", {"$CONFIG"}}, {"data", {"$DATA"}},
      {"desktop", {"$DESKTOP"}}, {"document", {"$DOCUMENT"}}, {"download", {"$DOWNLOAD"}},
      {"exe", {"$EXE"}}, {"font", {"$FONT"}}, {"home", {"$HOME"}},
      {"localdata", {"$LOCALDATA"}}, {"log", {"$LOG"}}, {"picture", {"$PICTURE"}},
      {"public", {"$PUBLIC"}}, {"resource", {"$RESOURCE"}}, {"runtime", {"$RUNTIME"}},
      {"temp", {"$TEMP"}}, {"template", {"$TEMPLATE"}}, {"video", {"$VIDEO"}}};
  return folders;
}

// A permission that grants no command, only path entries: each folder followed by each suffix
// ("" is the folder itself).
PermissionEntry folder_scope(std::string id, const Names& variables, const Names& suffixes) {
  // Starts without commands, so the entry can be combined in a set with a permission that has
  // them.
  auto entry = allowing(std::move(id), {});
  entry.scope_allow = std::vector<nlohmann::json>{};
  for (const auto& variable : variables) {
    for (const auto& suffix : suffixes) entry.scope_allow->push_back({{"path", variable + suffix}});
  }
  return entry;
}

const Names kFsReadAll = {"read_dir", "read_file", "read", "open", "read_text_file",
                          "read_text_file_lines", "read_text_file_lines_next", "seek", "stat",
                          "lstat", "fstat", "exists", "watch", "unwatch"};
// Leaves out mkdir, which write-all adds on top; both permissions share this list so that they
// differ in that one command.
const Names kFsWriteFiles = {"create", "copy_file", "remove", "rename", "truncate", "ftruncate",
                             "write", "write_file", "write_text_file"};

// The generated pairs must come first, because the adjustments below look them up with at(), which
// throws for an identifier that is not there.
PermissionManifest fs_manifest() {
  auto manifest = with_command_pairs(
      kFsCommands, {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"});
  // Commands that only make sense together are granted together.
  manifest.permissions.at("allow-read-text-file-lines").allowed_commands = {
      "read_text_file_lines", "read_text_file_lines_next"};
  // Replaces the one-command list, so granting write_file also grants open and write. The matching
  // deny permission is left alone and still denies write_file only.
  manifest.permissions.at("allow-write-file").allowed_commands = {"write_file", "open", "write"};

  add(manifest, allowing("read-all", kFsReadAll));
  // The read permissions overlap on purpose: the metadata commands appear in several, so each
  // works without the others.
  add(manifest, allowing("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
  add(manifest, allowing("read-files", {"read_file", "read", "open", "read_text_file",
                                        "read_text_file_lines", "read_text_file_lines_next",
                                        "seek", "stat", "lstat", "fstat", "exists"}));
  // Used by the folder "-meta" sets: it lists and inspects entries, but includes no command that
  // reads file contents.
  add(manifest, allowing("read-meta", {"read_dir", "stat", "lstat", "fstat", "exists", "size"}));
  add(manifest, allowing("write-all", joined({"mkdir"}, kFsWriteFiles)));
  add(manifest, allowing("write-files", kFsWriteFiles));

  add(manifest, allowing("scope", {}));
  add(manifest, allowing("deny-webview-data-linux", {}));
  add(manifest, allowing("deny-webview-data-windows", {}));
  // Together with the next entry this supplies the commands of the default set. Neither carries
  // path entries of its own.
  add(manifest, allowing("create-app-specific-dirs", {"mkdir"}));
  add(manifest, allowing("read-app-specific-dirs-recursive", {"read_dir", "exists", "stat"}));

  // A folder yields scopes and the sets that pair them with commands. For "download",
  // "allow-download-read" joins read-all with scope-download. The 25 folders give 75 permissions
  // and 150 sets.
  for (const auto& folder : fs_base_folders()) {
    const auto& b = folder.name;
    add(manifest, folder_scope("scope-" + b, folder.variables, {"", "/*"}));
    add(manifest, folder_scope("scope-" + b + "-index", folder.variables, {""}));
    add(manifest, folder_scope("scope-" + b + "-recursive", folder.variables, {"", "/**"}));
    add_set(manifest, "allow-" + b + "-meta", {"read-meta", "scope-" + b + "-index"});
    add_set(manifest, "allow-" + b + "-meta-recursive", {"read-meta", "scope-" + b + "-recursive"});
    add_set(manifest, "allow-" + b + "-read", {"read-all", "scope-" + b});
    add_set(manifest, "allow-" + b + "-read-recursive", {"read-all", "scope-" + b + "-recursive"});
    add_set(manifest, "allow-" + b + "-write", {"write-all", "scope-" + b});
    add_set(manifest, "allow-" + b + "-write-recursive", {"write-all", "scope-" + b + "-recursive"});
  }
  // An ordinary set despite its name: the manifest's default set lists it as a member, and the
  // resolver finds it in permission_sets.
  add_set(manifest, "deny-default", {"deny-webview-data-linux", "deny-webview-data-windows"});
  return manifest;
}

}  // namespace

// Command keys are built from this result, so core:path commands are requested as
// "plugin:path|resolve". Two manifests that shorten to the same name would share keys and global
// scope.
std::string manifest_service(const std::string& manifest_name) {
  constexpr std::string_view core_prefix = "core:";
  // The prefix includes the colon, so the manifest named "core" does not match and is returned
  // unchanged.
  if (manifest_name.starts_with(core_prefix)) return manifest_name.substr(core_prefix.size());
  return manifest_name;
}

// Builds a new catalogue on each call and throws std::logic_error if a manifest repeats a
// permission. It reads the name lists at namespace scope, so it must not be called while static
// objects elsewhere are still being initialised.
PermissionCatalogue build_permission_catalogue() {
  PermissionCatalogue catalogue;
  catalogue.emplace("core", core_manifest());
  catalogue.emplace("core:app", core_service(kAppDefault, kAppOthers));
  catalogue.emplace("core:event", core_service(kEventDefault));
  catalogue.emplace("core:image", core_service(kImageDefault));
  catalogue.emplace("core:menu", core_service(kMenuDefault));
  catalogue.emplace("core:path", core_service(kPathDefault));
  catalogue.emplace("core:resources", core_service(kResourcesDefault));
  catalogue.emplace("core:tray", core_service(kTrayDefault));
  catalogue.emplace("core:webview", core_service(kWebviewDefault, kWebviewOthers));
  catalogue.emplace("core:window", core_service(kWindowDefault, kWindowOthers));
  catalogue.emplace("dialog", dialog_manifest());
  catalogue.emplace("fs", fs_manifest());
  catalogue.emplace("opener", opener_manifest());
  catalogue.emplace("sql", sql_manifest());
  return catalogue;
}

}  // namespace pelvar::config
