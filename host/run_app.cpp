// Start-up, in this order: build the migration list, create the application builder (it draws the
// invoke key), build the SQL service with the migrations of "sqlite:pelvar.db", install the
// start-up hook (the database's backup, then the stored state read ahead), register the services
// (URL opener, dialogs, text files, SQL), build the configuration on a thread of its own with an
// 8 MiB stack and wait for it, build the application, run it. Every failure before the
// event loop runs ends the process with exit code 101 and one report on the standard error stream.
#include "run_app.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "assets/embedded_assets.hpp"
#include "config/app_context.hpp"
#include "migrations/schema_migration.hpp"
#include "services/dialog/dialog_service.hpp"
#include "services/fs/fs_service.hpp"
#include "services/opener/opener_service.hpp"
#include "services/sql/sql_service.hpp"
#include "shell/app.hpp"
#include "shell/bridge_protocol.hpp"
#include "startup_backup.hpp"

namespace pelvar {

namespace {

constexpr std::size_t kConfigThreadStack = 8 * 1024 * 1024;
constexpr int kStartupFailed = 101;
constexpr const char* kDatabase = "sqlite:pelvar.db";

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

// The start-up hook: copies the database of the previous version before anything can open it.
std::optional<std::string> backup_database_before_upgrade(shell::App& app) {
  return bootstrap::backup_database_before_upgrade(bootstrap::application_folder(),
                                                   app.context().package.version.to_string());
}

}  // namespace

int run_app() {
  std::vector<migrations::SchemaMigration> migrations = migrations::pelvar_migrations();
  shell::AppBuilder builder;
  auto sql = services::sql::SqlServiceBuilder()
                 .add_migrations(kDatabase, std::move(migrations))
                 .build(bootstrap::application_folder());
  builder.setup([sql = sql.get()](shell::App& app) -> std::optional<std::string> {
    if (auto failure = backup_database_before_upgrade(app)) return failure;
    // The interface's first request at every start reads the stored state, tens of megabytes for
    // a busy business: read while WebKit starts, it is ready by the time the page asks. The text
    // is the interface's own; were they ever to differ, the page's select would just read anew.
    // Its answer is framed and deflated for the page there too, off the request's path.
    sql->prepare_select(kDatabase, "SELECT payload FROM app_state WHERE id = 1", shell::frame_ahead);
    return std::nullopt;
  });

  // Only a path the user picks in a dialog becomes readable and writable by the file service.
  auto allowed_paths = std::make_shared<services::AllowedPaths>();
  builder.plugin(std::make_unique<services::OpenerService>(services::make_url_launcher()));
  builder.plugin(std::make_unique<services::DialogService>(services::make_dialog_provider(), allowed_paths));
  builder.plugin(std::make_unique<services::FsService>(allowed_paths));
  builder.plugin(std::move(sql));

  auto context = build_context_on_config_thread({std::make_shared<const assets::EmbeddedAssetTable>(), {}, {}});
  if (auto* report = std::get_if<std::string>(&context)) return fail(*report);

  auto built = shell::App::build(std::move(builder), std::move(std::get<config::AppContext>(context)));
  if (!built.app) return fail("Pelvar masaüstü uygulaması başlatılamadı: " + built.error);
  return built.app->run();
}

}  // namespace pelvar
