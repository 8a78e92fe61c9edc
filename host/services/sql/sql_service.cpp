#include "services/sql/sql_service.hpp"

#include <array>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/sql/migrator.hpp"
#include "services/sql/query.hpp"

namespace pelvar::services::sql {
namespace {

using nlohmann::json;

constexpr std::string_view url_scheme = "sqlite:";

Outcome<std::string> text_argument(const json& args, const char* key) {
  const auto found = args.find(key);
  if (found == args.end() || !found->is_string()) {
    return Outcome<std::string>::fail(std::string("missing text argument ") + key);
  }
  return Outcome<std::string>::ok(found->get<std::string>());
}

// Names the folder keeps for other uses than a database: the version backup folder, and the
// companions that SQLite creates beside every database.
bool reserved_name(std::string_view name) {
  return name == "backups" || name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
}

// Whether an entry already at `file` is something other than a database: anything but a plain
// file (or a link to one, as a user who keeps the database on another disk has) that is empty (a
// database that was never written) or starts with SQLite's header. A link that leads nowhere
// counts as other: opening it would create a file wherever it points.
bool holds_other_entry(const std::filesystem::path& file) {
  struct stat info {};
  if (::lstat(file.c_str(), &info) != 0) return false;  // nothing there yet
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  if (info.st_size == 0) return false;
  constexpr std::string_view header("SQLite format 3\0", 16);
  std::array<char, header.size()> start{};
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const ssize_t got = ::read(fd, start.data(), start.size());
  ::close(fd);
  return got != static_cast<ssize_t>(header.size()) || std::string_view(start.data(), start.size()) != header;
}

shell::InvokeResponse response_of(Outcome<json> outcome) {
  return outcome.succeeded() ? shell::InvokeResponse::json(std::move(*outcome.value))
                             : shell::InvokeResponse::fail(std::move(outcome.error));
}

// The request's own values, never a copy: a save's value is the whole payload.
const json& values_argument(const json& args) {
  static const json none = json::array();
  const auto found = args.find("values");
  return found == args.end() || found->is_null() ? none : *found;
}

}  // namespace

Outcome<std::filesystem::path> database_file(const std::string& url,
                                             const std::filesystem::path& folder) {
  using Result = Outcome<std::filesystem::path>;
  if (!url.starts_with(url_scheme)) return Result::fail("invalid connection url: " + url);
  const std::string name = url.substr(url_scheme.size());
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
    return Result::fail("database name must be a bare file name: " + url);
  }
  if (reserved_name(name) || holds_other_entry(folder / name)) {
    return Result::fail("database name collides with the application folder's own entries: " + url);
  }
  return Result::ok(folder / name);
}

SqlService::SqlService(std::filesystem::path folder, MigrationMap migrations)
    : folder_(std::move(folder)), migrations_(std::move(migrations)) {}

bool SqlService::knows(std::string_view command) const {
  return command == "load" || command == "select" || command == "execute" || command == "close";
}

void SqlService::invoke(shell::InvokeRequest request, shell::Responder respond) {
  bool answered = false;
  const auto answer = [&respond, &answered](shell::InvokeResponse response) {
    if (std::exchange(answered, true)) return;
    respond(std::move(response));
  };
  const auto answer_outcome = [&answer](Outcome<json> outcome) { answer(response_of(std::move(outcome))); };
  try {
    if (request.command == "execute") return execute(request.args, answer_outcome);
    if (request.command == "select") return answer(select(request.args));
    answer_outcome(run(request.command, request.args));
  } catch (const std::exception& e) {  // e.g. memory exhausted: still answer the page, unless it has been
    answer(shell::InvokeResponse::fail(e.what()));
  }
}

Outcome<json> SqlService::run(const std::string& command, const json& args) {
  if (command == "load") return load(args);
  return close(args);  // knows() admits no other command; execute and select answer on their own
}

// A load that a prepared select made, and that failed, is answered by its failure once, as the
// load it stood in for would have been.
Outcome<json> SqlService::load(const json& args) {
  const Outcome<std::string> url = text_argument(args, "db");
  if (!url.succeeded()) return Outcome<json>::fail(url.error);
  std::lock_guard load_lock(load_mutex_);
  {
    std::lock_guard lock(mutex_);
    if (const auto failed = failed_loads_.find(*url.value); failed != failed_loads_.end()) {
      const std::string error = failed->second;
      failed_loads_.erase(failed);
      return Outcome<json>::fail(error);
    }
  }
  return open_and_migrate(*url.value);
}

// Order: resolve the file, answer at once when the URL already has a pool, create the folder,
// open (creating the file), then take the URL's
// migration list out of the map and apply it, and only on success keep the new pool. A file that
// cannot be opened leaves the list in place for the next load; a failed migration does not.
Outcome<json> SqlService::open_and_migrate(const std::string& url) {
  const Outcome<std::filesystem::path> file = database_file(url, folder_);
  if (!file.succeeded()) return Outcome<json>::fail(file.error);
  {
    // A database already loaded keeps its pool: its connections are open and it has migrated, so
    // every save, which loads before it writes, no longer pays for opening new ones.
    std::lock_guard lock(mutex_);
    if (pools_.contains(url)) return Outcome<json>::ok(url);
  }
  std::error_code code;
  std::filesystem::create_directories(folder_, code);
  if (code) {
    return Outcome<json>::fail("could not create " + folder_.string() + ": " + code.message());
  }
  Outcome<Connection> first = open_connection(*file.value);
  if (!first.succeeded()) return Outcome<json>::fail(first.error);

  std::optional<std::vector<migrations::SchemaMigration>> list;
  {
    std::lock_guard lock(mutex_);
    if (auto found = migrations_.find(url); found != migrations_.end()) {
      list = std::move(found->second);
      migrations_.erase(found);
    }
  }
  if (list) {
    if (auto error = apply_migrations(first.value->get(), *list)) return Outcome<json>::fail(*error);
  }
  auto pool = std::make_shared<ConnectionPool>(*file.value, std::move(*first.value));
  std::lock_guard lock(mutex_);
  pools_[url] = std::move(pool);
  return Outcome<json>::ok(url);
}

Outcome<std::shared_ptr<ConnectionPool>> SqlService::loaded_pool(const json& args) {
  using Result = Outcome<std::shared_ptr<ConnectionPool>>;
  const Outcome<std::string> url = text_argument(args, "db");
  if (!url.succeeded()) return Result::fail(url.error);
  std::lock_guard lock(mutex_);
  const auto found = pools_.find(*url.value);
  if (found == pools_.end()) return Result::fail("database " + *url.value + " not loaded");
  return Result::ok(found->second);
}

shell::InvokeResponse SqlService::select(const json& args) {
  const auto pool = loaded_pool(args);
  if (!pool.succeeded()) return shell::InvokeResponse::fail(pool.error);
  const Outcome<std::string> query = text_argument(args, "query");
  if (!query.succeeded()) return shell::InvokeResponse::fail(query.error);
  const json& values = values_argument(args);
  if (auto prepared = take_prepared(args.at("db").get<std::string>(), *query.value, values)) return std::move(*prepared);
  return response_of(run_select(**pool.value, *query.value, values));
}

Outcome<json> SqlService::run_select(ConnectionPool& pool, const std::string& query, const json& values) {
  return pool.with_connection<json>([&](sqlite3* db) { return sql::select(db, query, values); });
}

void SqlService::prepare_select(std::string url, std::string query, shell::AnswerFramer frame) {
  std::promise<shell::InvokeResponse> promise;
  {
    std::lock_guard lock(mutex_);
    prepared_ = PreparedSelect{url, query, promise.get_future()};
  }
  preparing_ = std::async(std::launch::async, [this, url = std::move(url), query = std::move(query),
                                               frame = std::move(frame), promise = std::move(promise)]() mutable {
    try {
      {
        // A failure is kept before a load waiting for this one can look for it.
        std::lock_guard load_lock(load_mutex_);
        const Outcome<json> loaded = open_and_migrate(url);
        if (!loaded.succeeded()) {
          {
            std::lock_guard lock(mutex_);
            failed_loads_[url] = loaded.error;
            prepared_.reset();
          }
          // Answered too, so that nothing holding the answer's future can ever wait on a promise
          // that is dropped unkept.
          promise.set_value(shell::InvokeResponse::fail(loaded.error));
          return;
        }
      }
      const auto pool = loaded_pool(json{{"db", url}});
      // Framed as the page's select would be answered, failure and all, so that it is sent as it is.
      promise.set_value(frame(pool.succeeded() ? response_of(run_select(**pool.value, query, json::array()))
                                               : shell::InvokeResponse::fail(pool.error)));
    } catch (const std::exception& e) {  // e.g. memory exhausted, as the select itself would have been
      promise.set_value(shell::InvokeResponse::fail(e.what()));
    }
  });
}

// Taken out under the lock whatever it holds: only the first select may use it.
std::optional<shell::InvokeResponse> SqlService::take_prepared(const std::string& url, const std::string& query,
                                                             const json& values) {
  std::optional<PreparedSelect> prepared;
  {
    std::lock_guard lock(mutex_);
    prepared.swap(prepared_);
    if (!prepared || prepared->url != url || prepared->query != query || !values.empty()) return std::nullopt;
  }
  return prepared->answer.get();
}

void SqlService::note_change() {
  std::lock_guard lock(mutex_);
  prepared_.reset();
}

// The statement's answer goes out as soon as its commit is on disk; the write-ahead log is then
// copied into the database file when due, on the same connection, while the page goes on (why
// that keeps every save as durable: open_connection).
void SqlService::execute(const json& args, const std::function<void(Outcome<json>)>& answer) {
  note_change();
  const auto pool = loaded_pool(args);
  if (!pool.succeeded()) return answer(Outcome<json>::fail(pool.error));
  const Outcome<std::string> query = text_argument(args, "query");
  if (!query.succeeded()) return answer(Outcome<json>::fail(query.error));
  const json& values = values_argument(args);
  const Outcome<bool> ran = (*pool.value)->with_connection<bool>([&](sqlite3* db) {
    const Outcome<ExecuteResult> done = sql::execute(db, *query.value, values);
    answer(done.succeeded() ? Outcome<json>::ok(json::array({done.value->rows_affected, done.value->last_insert_id}))
                            : Outcome<json>::fail(done.error));
    checkpoint_when_due(db);
    return Outcome<bool>::ok(true);
  });
  if (!ran.succeeded()) answer(Outcome<json>::fail(ran.error));  // no connection could be opened
}

// Without `db`, closes every pool. Requests in flight keep their pool until they finish.
Outcome<json> SqlService::close(const json& args) {
  note_change();
  std::lock_guard lock(mutex_);
  const auto db = args.find("db");
  if (db == args.end() || db->is_null()) {
    pools_.clear();
    return Outcome<json>::ok(true);
  }
  if (!db->is_string()) return Outcome<json>::fail("missing text argument db");
  if (pools_.erase(db->get<std::string>()) == 0) {
    return Outcome<json>::fail("database " + db->get<std::string>() + " not loaded");
  }
  return Outcome<json>::ok(true);
}

void SqlService::shutdown() {
  std::lock_guard lock(mutex_);
  pools_.clear();
}

SqlServiceBuilder& SqlServiceBuilder::add_migrations(std::string url,
                                                     std::vector<migrations::SchemaMigration> list) {
  migrations_[std::move(url)] = std::move(list);
  return *this;
}

std::unique_ptr<SqlService> SqlServiceBuilder::build(std::filesystem::path folder) {
  return std::make_unique<SqlService>(std::move(folder), std::move(migrations_));
}

}  // namespace pelvar::services::sql
