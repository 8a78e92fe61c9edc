// Opening one SQLite connection the way every connection of the host must be: foreign keys
// enforced, a 5-second wait on a locked database, every commit synced to disk before it returns,
// the write-ahead log copied into the database file after a save rather than inside it, and no
// way for a statement to reach another file (ATTACH, VACUUM INTO and extension loading are
// refused). The first open also sets how SQLite takes its large blocks of memory
// (large_blocks.hpp), so that every connection of the process, and any program that opens its
// connections here, takes them alike.
#pragma once

#include <filesystem>
#include <memory>

#include <sqlite3.h>

#include "services/error.hpp"

namespace pelvar::services::sql {

// Closes the connection and frees what open_connection attached to it.
struct ConnectionCloser {
  void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

inline constexpr int busy_timeout_ms = 5000;
// Pages of write-ahead log after which it is copied into the database file: SQLite's own default.
inline constexpr int checkpoint_pages = 1000;

// Opens `file`, creating it when it does not exist; a file created here is switched to
// write-ahead-log mode, so "-wal" and "-shm" live beside it from the first use. Commits on the
// connection do not copy the log into the database file themselves: call checkpoint_when_due
// once the write has been answered.
Outcome<Connection> open_connection(const std::filesystem::path& file);

// Copies the write-ahead log into the database file, without waiting for other connections,
// when a commit on `db` left it at checkpoint_pages or more. Call it on the connection that
// wrote, after the writer has its answer. A checkpoint that cannot run now is left to the next.
void checkpoint_when_due(sqlite3* db);

// The text SQLite gives for the connection's last failure.
std::string last_error(sqlite3* db);

}  // namespace pelvar::services::sql
