// Building the application fails with a describable error, before any window exists, when a
// service takes a name the shell keeps for itself or when there is no display to open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/embedded_assets.hpp"
#include "config/app_context.hpp"
#include "shell/app.hpp"

namespace pelvar::shell {
namespace {

class NamedService : public Plugin {
 public:
  explicit NamedService(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  bool knows(std::string_view) const override { return false; }
  void invoke(InvokeRequest, Responder respond) override { respond(InvokeResponse::fail("unused")); }
  void initialise() override { ADD_FAILURE() << "a failed build must not initialise " << name_; }

 private:
  std::string name_;
};

TEST(AppBuild, RefusesReservedNamesAndAMissingDisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const struct {
    std::vector<std::string> services;
    std::string error;
  } cases[] = {
      {{"opener", "window"}, "the service name \"window\" is reserved for the shell"},
      {{"app"}, "the service name \"app\" is reserved for the shell"},
      {{"opener", "dialog", "fs", "sql"}, "the display cannot be opened (is DISPLAY set?)"},
  };
  for (const auto& c : cases) {
    AppBuilder builder;
    for (const auto& name : c.services) builder.plugin(std::make_unique<NamedService>(name));
    auto built = App::build(std::move(builder), config::build_app_context(std::make_shared<const assets::EmbeddedAssetTable>()));
    EXPECT_EQ(built.app, nullptr);
    EXPECT_EQ(built.error, c.error);
  }
}

}  // namespace
}  // namespace pelvar::shell
