// Order of steps: create the ledger; refuse a failed ledger row; read the recorded versions and
// refuse every one the list lacks; then refuse a recorded migration whose text changed; only then
// apply each missing migration in its own transaction (text, then ledger row, then commit) and
// write the time it took. Checking everything before applying anything keeps a refused database
// untouched.
#include "services/sql/migrator.hpp"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include <glib.h>

#include "services/sql/connection.hpp"

namespace pelvar::services::sql {
namespace {

using migrations::MigrationDirection;
using migrations::SchemaMigration;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Compiles the first statement of `sql`. An empty Statement means that this failed; the reason
// stays on `db`, so the caller must read last_error before using the connection for anything else.
Statement prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  return Statement(raw);
}

Error exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return last_error(db);
  return std::nullopt;
}

const std::string ledger = migration_ledger_table;

// Harmless on a database that already has the ledger, so every run starts with it. It commits on
// its own, outside any migration's transaction: the empty ledger stays even when the first
// migration fails.
Error create_ledger(sqlite3* db) {
  return exec(db, "CREATE TABLE IF NOT EXISTS " + ledger +
                      " (version BIGINT PRIMARY KEY, description TEXT NOT NULL,"
                      " installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,"
                      " success BOOLEAN NOT NULL, checksum BLOB NOT NULL,"
                      " execution_time BIGINT NOT NULL)");
}

// Recorded version to recorded digest, after refusing a row that records a failure.
Outcome<std::map<std::int64_t, std::string>> read_ledger(sqlite3* db) {
  using Result = Outcome<std::map<std::int64_t, std::string>>;
  Statement stmt = prepare(db, "SELECT version, success, checksum FROM " + ledger + " ORDER BY version");
  if (!stmt) return Result::fail(last_error(db));
  std::map<std::int64_t, std::string> recorded;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    const std::int64_t version = sqlite3_column_int64(stmt.get(), 0);
    if (sqlite3_column_int(stmt.get(), 1) == 0) {
      return Result::fail("migration " + std::to_string(version) +
                          " is partially applied; restore the database from a backup");
    }
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt.get(), 2));
    // SQLite gives a null pointer for an empty blob, hence the empty text in its place. The
    // explicit length matters because a digest may hold zero bytes, which would otherwise cut it
    // short.
    recorded[version] = std::string(bytes ? bytes : "", sqlite3_column_bytes(stmt.get(), 2));
  }
  // The loop also ends on an error, such as a database that stays locked. Without this check a
  // half-read ledger would pass for a complete one, and migrations already applied would be run
  // again.
  if (rc != SQLITE_DONE) return Result::fail(last_error(db));
  return Result::ok(std::move(recorded));
}

// Every recorded version the list lacks is refused before any digest is compared: a database
// written by a later program is reported as such, not as a modified migration.
Error check_recorded(const std::map<std::int64_t, std::string>& recorded,
                     const std::vector<const SchemaMigration*>& ups) {
  auto listed = [&ups](std::int64_t version) -> const SchemaMigration* {
    for (const SchemaMigration* m : ups) {
      if (m->version == version) return m;
    }
    return nullptr;
  };
  for (const auto& [version, checksum] : recorded) {
    if (!listed(version)) {
      return "migration " + std::to_string(version) +
             " was previously applied but is missing in the resolved migrations";
    }
  }
  for (const auto& [version, checksum] : recorded) {
    // The lookup cannot give null here: the loop above has returned for any version without an
    // entry. The digest covers the exact bytes, so even a changed line ending in the text counts
    // as a modification.
    if (checksum != migration_checksum(listed(version)->sql)) {
      return "migration " + std::to_string(version) + " was previously applied but has been modified";
    }
  }
  return std::nullopt;
}

Error record(sqlite3* db, const SchemaMigration& m) {
  // The -1 marks a time not yet known, since the row is written before the commit that ends the
  // measurement. A row keeps it when the program stops between that commit and the update in
  // apply_one.
  Statement stmt = prepare(db, "INSERT INTO " + ledger +
                                   " (version, description, success, checksum, execution_time)"
                                   " VALUES (?1, ?2, TRUE, ?3, -1)");
  if (!stmt) return last_error(db);
  const std::string checksum = migration_checksum(m.sql);
  sqlite3_bind_int64(stmt.get(), 1, m.version);
  sqlite3_bind_text(stmt.get(), 2, m.description.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_blob(stmt.get(), 3, checksum.data(), static_cast<int>(checksum.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(stmt.get()) != SQLITE_DONE) return last_error(db);
  return std::nullopt;
}

Error apply_one(sqlite3* db, const SchemaMigration& m) {
  const auto started = std::chrono::steady_clock::now();
  // Takes the write lock at once, so a competing writer is met here, before any of the migration
  // has run. Nothing is open yet if this fails, hence the plain return without a rollback.
  if (auto error = exec(db, "BEGIN IMMEDIATE")) return error;
  // The text must not commit or roll back by itself: that would end this transaction and part the
  // schema change from its ledger row.
  Error error = exec(db, m.sql);
  if (!error) error = record(db, m);
  if (!error) error = exec(db, "COMMIT");
  if (error) {
    // Needed after a failed COMMIT too, which can leave the transaction open. The message is
    // already copied into `error`, so this call cannot replace it, and its own result is ignored
    // because SQLite may have rolled back by itself.
    exec(db, "ROLLBACK");
    return "migration " + std::to_string(m.version) + " failed: " + *error;
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - started);
  // Runs after the commit, so a failure here is reported although the migration is applied and
  // recorded; the next run skips it and goes on with the rest.
  return exec(db, "UPDATE " + ledger + " SET execution_time = " + std::to_string(elapsed.count()) +
                      " WHERE version = " + std::to_string(m.version));
}

}  // namespace

std::string migration_checksum(const std::string& sql) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA384);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(sql.data()),
                    static_cast<gssize>(sql.size()));
  std::string digest(48, '\0');
  // In and out: the room in the buffer before the call, the bytes written after it. SHA-384 gives
  // 384 / 8 = 48 bytes.
  gsize length = digest.size();
  g_checksum_get_digest(checksum, reinterpret_cast<guint8*>(digest.data()), &length);
  g_checksum_free(checksum);
  return digest;
}

Error apply_migrations(sqlite3* db, const std::vector<SchemaMigration>& list) {
  std::vector<const SchemaMigration*> ups;
  for (const SchemaMigration& m : list) {
    if (m.direction == MigrationDirection::up) ups.push_back(&m);
  }
  if (auto error = create_ledger(db)) return error;
  auto recorded = read_ledger(db);
  if (!recorded.succeeded()) return recorded.error;
  if (auto error = check_recorded(*recorded.value, ups)) return error;
  for (const SchemaMigration* m : ups) {
    // With versions 1 and 2 listed and 1 recorded, only 2 is applied. The map is not updated
    // during the loop, so versions must be unique in the list: a repeated one would be tried again
    // and fail at the latest on the ledger's primary key.
    if (recorded.value->contains(m->version)) continue;
    if (auto error = apply_one(db, *m)) return error;
  }
  return std::nullopt;
}

}  // namespace pelvar::services::sql
