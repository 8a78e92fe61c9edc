// Start-up, in this order: create the application builder (it draws the invoke key), install the
// start-up hook and register the services, build the configuration on a thread of its own with
// an 8 MiB stack and wait for it, build the application, run it. Every failure before the event
// loop runs ends the process with exit code 101 and one report on the standard error stream.
#include "run_app.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "assets/embedded_assets.hpp"
#include "config/app_context.hpp"
#include "shell/app.hpp"

namespace pelvar {

namespace {

constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;
constexpr int kStartupFailed = 101;

struct ConfigThreadWork {
  std::shared_ptr<const assets::EmbeddedAssetTable> assets;
  std::optional<config::AppContext> context;
  std::string failure;
};

void* build_config(void* data) {
  auto* work = static_cast<ConfigThreadWork*>(data);
  try {
    work->context = config::build_app_context(std::move(work->assets));
  } catch (const std::exception& error) {
    work->failure = error.what();
  }
  return nullptr;
}

// The configuration on a thread with an 8 MiB stack, joined before anything else happens:
// the context, or the report to print.
std::variant<config::AppContext, std::string> build_context_on_config_thread(ConfigThreadWork work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kConfigThreadStack);
  pthread_t thread;
  const int created = pthread_create(&thread, &attributes, &build_config, &work);
  pthread_attr_destroy(&attributes);
  if (created != 0) return std::string("unable to create thread with 8MiB stack: ") + std::strerror(created);
  pthread_setname_np(thread, "pelvar-config");
  pthread_join(thread, nullptr);
  if (!work.context) return "the generated configuration failed during its creation: " + work.failure;
  return std::move(*work.context);
}

int fail(const std::string& report) {
  std::fprintf(stderr, "%s\n", report.c_str());
  return kStartupFailed;
}

}  // namespace

int run_app() {
  shell::AppBuilder builder;

  auto context = build_context_on_config_thread({std::make_shared<const assets::EmbeddedAssetTable>(), {}, {}});
  if (auto* report = std::get_if<std::string>(&context)) return fail(*report);

  auto built = shell::App::build(std::move(builder), std::move(std::get<config::AppContext>(context)));
  if (!built.app) return fail("Pelvar masaüstü uygulaması başlatılamadı: " + built.error);
  return built.app->run();
}

}  // namespace pelvar
