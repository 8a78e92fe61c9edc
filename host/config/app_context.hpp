// The host's built-in configuration: everything the host needs to know about itself, fixed at
// build time and assembled once at start-up by `build_app_context`. There is no configuration
// file, registry value or command-line option that changes any of it, and nothing changes the
// result afterwards: the main thread only reads it, so it needs no lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/permissions.hpp"
#include "config/semantic_version.hpp"
#include "config/web_address.hpp"

namespace pelvar::assets {
class EmbeddedAssetTable;
}

namespace pelvar::config {

// Names the per-user application folder; the start-up backup and the SQL service find the
// database through it, so it is defined once here.
inline constexpr std::string_view kApplicationIdentifier = "com.pelvar.app";

struct LogicalSize {
  double width = 0;
  double height = 0;
};

struct LogicalPosition {
  double x = 0;
  double y = 0;
};

enum class WindowTheme { Light, Dark };

struct RgbaColour {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};

// The one window of the application. Optional values left empty mean "the shell's or the web
// view's own default"; the shell applies what its platform offers.
struct WindowSpec {
  std::string label = "main";  // matched by the permission check
  bool create = true;           // created when the event loop is ready
  std::string url = "index.html";  // a path inside the embedded assets, never an external address
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;  // the shell takes dropped files; the page never navigates to them
  bool center = true;
  std::optional<LogicalPosition> position;
  LogicalSize size{1440, 900};  // initial client area, logical pixels
  std::optional<LogicalSize> min_size = LogicalSize{1024, 700};
  std::optional<LogicalSize> max_size;
  bool prevent_overflow = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = "Pelvar";
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_class;
  std::optional<WindowTheme> theme;  // empty: follow the system
  bool shadow = true;
  bool incognito = false;  // the web view keeps its browsing data between runs
  std::optional<std::string> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;  // assets are served under the http form of the asset address
  std::optional<bool> devtools;
  std::optional<RgbaColour> background_colour;
  std::optional<bool> background_throttling;
  bool javascript_disabled = false;
  std::optional<std::string> data_directory;
  bool form_autofill = true;
};

struct HostConfig {
  std::string identifier;    // names the per-user application folder
  std::string product_name;  // display name and window title
  std::string version;       // text form of the application version
  WebAddress dev_url;        // development builds only; never loaded nor counted as local here
  std::string frontend_dist;  // build-time folder of the embedded assets; never read at run time
  std::vector<WindowSpec> windows;
  std::optional<std::string> csp;  // none: assets are served without a content security policy
  std::vector<std::string> bundle_icons;
  std::map<std::string, nlohmann::json> service_settings;  // empty: no service gets settings
};

struct PackageDetails {
  std::string name;  // display name
  SemanticVersion version;  // its text form names the version backup folder
  std::string authors;
  std::string description;
  std::string package_name;
};

// Raw RGBA, 8 bits per channel, rows from the top.
struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

struct AppContext {
  HostConfig config;
  PackageDetails package;
  WindowIcon default_window_icon;
  Authority authority;
  // Shared rather than held by value so that this header needs only the declaration; the
  // table is never changed after start-up, so sharing it across threads is safe.
  std::shared_ptr<const assets::EmbeddedAssetTable> assets;
};

// Builds the whole configuration; takes ownership of the asset table. Throws only when one of the
// fixed texts fails to parse or memory runs out: the caller then ends start-up.
AppContext build_app_context(std::shared_ptr<const assets::EmbeddedAssetTable> assets);

}  // namespace pelvar::config
