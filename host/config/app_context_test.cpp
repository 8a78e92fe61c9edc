/*
 * Pins the values that build_app_context produces: configuration, package data, window defaults,
 * icon pixels and the number of granted commands. The three tests read one context that is built
 * on first use and never changed, so they can run in any order. Checks that guard a later
 * dereference or index use ASSERT and end the test, while the rest use EXPECT so that one run
 * reports several differences.
 */
#include "config/app_context.hpp"

#include <gtest/gtest.h>

namespace pelvar::config {
namespace {

const AppContext& context() {
  // A function-local static is built once, on the first call, so references taken into it stay
  // valid between tests.
  static const AppContext built = build_app_context(nullptr);
  return built;
}

TEST(AppContext, HoldsTheFixedConfiguration) {
  const auto& config = context().config;
  EXPECT_EQ(config.identifier, "com.pelvar.app");
  EXPECT_EQ(config.product_name, "Pelvar");
  EXPECT_EQ(config.version, "0.1.1");
  EXPECT_EQ(config.dev_url, (WebAddress{"http", "127.0.0.1:1420", "/"}));
  EXPECT_EQ(config.frontend_dist, "../dist");
  EXPECT_FALSE(config.csp);
  EXPECT_EQ(config.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                           "icons/128x128@2x.png", "icons/icon.ico"}));
  EXPECT_TRUE(config.service_settings.empty());

  const auto& package = context().package;
  EXPECT_EQ(package.name, "Pelvar");
  EXPECT_EQ(package.version, (SemanticVersion{0, 1, 1, "", ""}));
  EXPECT_EQ(package.version.to_string(), "0.1.1");  // names the version backup folder
  EXPECT_EQ(package.authors, "Pelvar");
  EXPECT_EQ(package.description, "Yerel finans ve ödeme yardımcısı");
  EXPECT_EQ(package.package_name, "pelvar");

  // Counts distinct service and command keys, not permissions: 92 from the core default sets, 2
  // dialog, 2 fs, 1 opener and 4 sql.
  EXPECT_EQ(context().authority.granted.size(), 101u);
}

TEST(AppContext, HasOneMainWindow) {
  // Must stop the test on failure, because front() on an empty vector is undefined.
  ASSERT_EQ(context().config.windows.size(), 1u);
  const auto& w = context().config.windows.front();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Pelvar");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.size.width, 1440);
  EXPECT_EQ(w.size.height, 900);
  ASSERT_TRUE(w.min_size);
  EXPECT_EQ(w.min_size->width, 1024);
  EXPECT_EQ(w.min_size->height, 700);
  EXPECT_FALSE(w.max_size);
  EXPECT_FALSE(w.position);
  EXPECT_FALSE(w.theme);
  EXPECT_FALSE(w.user_agent);
  EXPECT_FALSE(w.devtools);
  EXPECT_FALSE(w.data_directory);
  // Flags expected to be off are stored negated under a name starting with "!", so one loop can
  // expect true throughout and print the name that failed.
  const std::vector<std::pair<const char*, bool>> flags = {
      {"create", w.create}, {"center", w.center}, {"resizable", w.resizable},
      {"maximizable", w.maximizable}, {"minimizable", w.minimizable}, {"closable", w.closable},
      {"focus", w.focus}, {"focusable", w.focusable}, {"visible", w.visible},
      {"decorations", w.decorations}, {"shadow", w.shadow}, {"drag_drop", w.drag_drop_enabled},
      {"form_autofill", w.form_autofill},
      {"!fullscreen", !w.fullscreen}, {"!maximized", !w.maximized}, {"!transparent", !w.transparent},
      {"!always_on_top", !w.always_on_top}, {"!always_on_bottom", !w.always_on_bottom},
      {"!all_workspaces", !w.visible_on_all_workspaces}, {"!content_protected", !w.content_protected},
      {"!skip_taskbar", !w.skip_taskbar}, {"!incognito", !w.incognito},
      {"!zoom_hotkeys", !w.zoom_hotkeys_enabled}, {"!extensions", !w.browser_extensions_enabled},
      {"!https_scheme", !w.use_https_scheme}, {"!javascript_disabled", !w.javascript_disabled},
      {"!prevent_overflow", !w.prevent_overflow}};
  for (const auto& [name, holds] : flags) EXPECT_TRUE(holds) << name;
}

TEST(AppContext, DefaultWindowIconIsA32PixelRgbaSquare) {
  const auto& icon = context().default_window_icon;
  EXPECT_EQ(icon.width, 32u);
  EXPECT_EQ(icon.height, 32u);
  // 32 * 32 pixels at 4 bytes each make 4096; the assertion keeps the indexing below within the
  // buffer.
  ASSERT_EQ(icon.rgba.size(), 4096u);
  // Rows run top to bottom and alpha is the fourth byte: (16, 28) reads byte (28 * 32 + 16) * 4 +
  // 3 = 3651.
  const auto alpha = [&](int x, int y) { return icon.rgba[(y * 32 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);        // outside the rounded corner
  EXPECT_EQ(alpha(31, 31), 0);
  EXPECT_EQ(alpha(16, 28), 255);    // inside the square
  const auto* stem = &icon.rgba[(20 * 32 + 11) * 4];  // inside the letter's stem: white
  EXPECT_EQ(stem[0], 255);
  EXPECT_EQ(stem[1], 255);
  EXPECT_EQ(stem[2], 255);
}

}  // namespace
}  // namespace pelvar::config
