// Every value here is a constant; `build_app_context` only assembles them, in a fixed order.
// The two parses work on fixed texts and cannot fail unless this file is edited wrongly, in
// which case start-up stops with the reason instead of running with a half-built configuration.
#include "config/app_context.hpp"

#include <stdexcept>
#include <utility>

#include "config/window_icon.hpp"

namespace pelvar::config {
namespace {

constexpr const char* kProductName = "Pelvar";
constexpr const char* kVersion = "0.1.1";
constexpr const char* kDevUrl = "http://127.0.0.1:1420/";
constexpr std::uint32_t kWindowIconSize = 32;

WebAddress parse_dev_url() {
  auto address = parse_web_address(kDevUrl);
  if (!address || address->scheme != "http" || address->authority.empty()) {
    throw std::runtime_error(std::string("invalid development address: ") + kDevUrl);
  }
  return *std::move(address);
}

SemanticVersion parse_version() {
  auto version = parse_semantic_version(kVersion);
  if (!version) throw std::runtime_error(std::string("invalid application version: ") + kVersion);
  return *std::move(version);
}

}  // namespace

AppContext build_app_context(std::shared_ptr<const assets::EmbeddedAssetTable> assets) {
  HostConfig config;
  config.product_name = kProductName;
  config.version = kVersion;
  config.identifier = std::string(kApplicationIdentifier);
  config.windows = {WindowSpec{}};
  config.dev_url = parse_dev_url();
  config.frontend_dist = "../dist";
  config.csp = std::nullopt;
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.ico"};
  config.service_settings = {};

  PackageDetails package{kProductName, parse_version(), "Pelvar",
                         "Yerel finans ve ödeme yardımcısı", "pelvar"};

  return AppContext{std::move(config), std::move(package), draw_application_icon(kWindowIconSize),
                    build_authority(), std::move(assets)};
}

}  // namespace pelvar::config
