#include "services/sql/connection.hpp"

#include <sys/stat.h>

#include <atomic>

#include "services/sql/large_blocks.hpp"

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

// The length of the write-ahead log in pages after the connection's last commit, noted by the
// log's hook, which SQLite calls on the committing thread once the commit is on disk.
struct LogLength {
  std::atomic<int> pages{0};
};

int note_log_length(void* length, sqlite3*, const char*, int pages) {
  static_cast<LogLength*>(length)->pages = pages;
  return SQLITE_OK;
}

}  // namespace

void ConnectionCloser::operator()(sqlite3* db) const {
  // Setting the hook again hands back the length that open_connection attached.
  delete static_cast<LogLength*>(sqlite3_wal_hook(db, nullptr, nullptr));
  sqlite3_close_v2(db);
}

std::string last_error(sqlite3* db) { return sqlite3_errmsg(db); }

// Why the log is copied after a save and not inside it. In write-ahead-log mode with synchronous
// FULL, a commit returns only once its pages are in the "-wal" file and that file is synced: from
// then on the save survives a crash or a power cut, which the next open recovers from the log
// (and the backup taken at start copies "-wal" and "-shm" with the database). A checkpoint only
// copies committed pages from the log into the database file and syncs it; it adds nothing to a
// commit's durability. SQLite's automatic checkpoint runs inside the commit that takes the log
// past 1000 pages, after the commit is on disk but before the statement returns, so a save of a
// payload of tens of megabytes waited as long again for it. Here the service answers the save
// first and then runs the same passive checkpoint on the same connection, so the log stays as
// short as before, the database file ends as it did, and a checkpoint cut short by a crash is
// redone from the log as SQLite always does.
Outcome<Connection> open_connection(const std::filesystem::path& file) {
  // Before SQLite's first use in the process, which the first open is.
  advise_large_blocks();
  struct stat info {};
  const bool is_new = ::stat(file.c_str(), &info) != 0;

  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    const std::string error = raw ? last_error(raw) : sqlite3_errstr(rc);
    sqlite3_close_v2(raw);
    return Outcome<Connection>::fail(error);
  }
  // The hook replaces SQLite's automatic checkpoint (which is itself such a hook).
  sqlite3_wal_hook(raw, &note_log_length, new LogLength);
  Connection db(raw);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_set_authorizer(db.get(), refuse_attach, nullptr);
  sqlite3_busy_timeout(db.get(), busy_timeout_ms);

  // FULL whatever SQLite was built with: the durability of every save rests on it.
  if (auto error = run(db.get(), "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL")) {
    return Outcome<Connection>::fail(*error);
  }
  if (is_new) {
    if (auto error = run(db.get(), "PRAGMA journal_mode = WAL")) {
      return Outcome<Connection>::fail(*error);
    }
  }
  return Outcome<Connection>::ok(std::move(db));
}

void checkpoint_when_due(sqlite3* db) {
  void* length = sqlite3_wal_hook(db, &note_log_length, nullptr);
  sqlite3_wal_hook(db, &note_log_length, length);
  auto* noted = static_cast<LogLength*>(length);
  if (noted == nullptr || noted->pages.exchange(0) < checkpoint_pages) return;
  // Busy (another connection is checkpointing) or failed: the pages stay in the log, whole and
  // synced, and the next checkpoint copies them.
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace pelvar::services::sql
