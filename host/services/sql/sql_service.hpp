// The SQL service ("plugin:sql|load", "select", "execute", "close"): databases are files with bare
// names inside the application folder, addressed by URLs of the form "sqlite:NAME". The first
// load of a URL opens its connection pool and applies that URL's migration list, which is then
// dropped; a later load keeps the open pool. Closing drops the pool, and the next load opens one.
// A select can be asked for ahead of the page (prepare_select), for the stored state at a start.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "migrations/schema_migration.hpp"
#include "services/sql/connection_pool.hpp"
#include "shell/plugin.hpp"

namespace pelvar::services::sql {

using MigrationMap = std::map<std::string, std::vector<migrations::SchemaMigration>>;

// The file a URL names inside `folder`, or the refusal: the URL must be "sqlite:" followed by a
// bare file name (no folder separators, not "." or ".."), so that SQL sent over the bridge can
// reach no file but the application's own databases. The name must not be one the folder keeps
// for itself ("backups", a database's "-wal", "-shm" or "-journal" companion) nor name an entry
// there that is not a database (a folder, any other file, a link to either or to nothing): a
// database made in their place would stop the application from starting or overwrite what they
// hold.
Outcome<std::filesystem::path> database_file(const std::string& url,
                                             const std::filesystem::path& folder);

class SqlService final : public shell::Plugin {
 public:
  // `folder` is created at the first load when it is missing.
  SqlService(std::filesystem::path folder, MigrationMap migrations);

  std::string name() const override { return "sql"; }
  bool knows(std::string_view command) const override;
  void invoke(shell::InvokeRequest request, shell::Responder respond) override;
  void shutdown() override;

  // Loads `url` and runs `query` (with no values) on a thread of its own, so that reading a
  // stored state of tens of megabytes overlaps the page's own start; `frame` then turns the
  // select's answer into what the page will be sent, on that thread too. The answer is kept for
  // the first select: it gets it when it asks for the same query on the same database with no
  // values and nothing has been executed or closed since this call; any other first select drops
  // it. A failure of this load is the answer to the next load of `url`, as if that load had failed.
  void prepare_select(std::string url, std::string query, shell::AnswerFramer frame);

 private:
  struct PreparedSelect {
    std::string url;
    std::string query;
    std::future<shell::InvokeResponse> answer;
  };

  Outcome<nlohmann::json> run(const std::string& command, const nlohmann::json& args);
  Outcome<nlohmann::json> load(const nlohmann::json& args);
  // The load itself; the caller holds `load_mutex_`.
  Outcome<nlohmann::json> open_and_migrate(const std::string& url);
  shell::InvokeResponse select(const nlohmann::json& args);
  Outcome<nlohmann::json> run_select(ConnectionPool& pool, const std::string& query, const nlohmann::json& values);
  std::optional<shell::InvokeResponse> take_prepared(const std::string& url, const std::string& query,
                                                     const nlohmann::json& values);
  // An execute or a close begins: a select prepared before it may no longer hold, so it goes.
  void note_change();
  void execute(const nlohmann::json& args, const std::function<void(Outcome<nlohmann::json>)>& answer);
  Outcome<nlohmann::json> close(const nlohmann::json& args);
  Outcome<std::shared_ptr<ConnectionPool>> loaded_pool(const nlohmann::json& args);

  const std::filesystem::path folder_;
  // Held for the whole of a load, so a second load waits until the first has migrated.
  std::mutex load_mutex_;
  std::mutex mutex_;  // guards the members below but `preparing_`
  MigrationMap migrations_;
  std::map<std::string, std::shared_ptr<ConnectionPool>> pools_;
  std::optional<PreparedSelect> prepared_;
  std::map<std::string, std::string> failed_loads_;  // by URL, for the next load
  // Last, so that it is waited for before anything the preparing thread uses goes.
  std::future<void> preparing_;
};

// Enters migration lists and builds the service; a second list for a URL replaces the first.
class SqlServiceBuilder {
 public:
  SqlServiceBuilder& add_migrations(std::string url,
                                    std::vector<migrations::SchemaMigration> list);
  std::unique_ptr<SqlService> build(std::filesystem::path folder);

 private:
  MigrationMap migrations_;
};

}  // namespace pelvar::services::sql
