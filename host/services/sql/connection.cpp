#include "services/sql/connection.hpp"

#include <sys/stat.h>

namespace pelvar::services::sql {
namespace {

// Denies ATTACH and DETACH, whatever statement they come from.
int refuse_attach(void*, int action, const char*, const char*, const char*, const char*) {
  return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

Error run(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return last_error(db);
  return std::nullopt;
}

}  // namespace

std::string last_error(sqlite3* db) { return sqlite3_errmsg(db); }

Outcome<Connection> open_connection(const std::filesystem::path& file) {
  struct stat info {};
  const bool is_new = ::stat(file.c_str(), &info) != 0;

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  Connection db(raw);
  if (rc != SQLITE_OK) {
    return Outcome<Connection>::fail(raw ? last_error(raw) : sqlite3_errstr(rc));
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_set_authorizer(db.get(), refuse_attach, nullptr);
  sqlite3_busy_timeout(db.get(), busy_timeout_ms);

  if (auto error = run(db.get(), "PRAGMA foreign_keys = ON")) {
    return Outcome<Connection>::fail(*error);
  }
  if (is_new) {
    if (auto error = run(db.get(), "PRAGMA journal_mode = WAL")) {
      return Outcome<Connection>::fail(*error);
    }
  }
  return Outcome<Connection>::ok(std::move(db));
}

}  // namespace pelvar::services::sql
