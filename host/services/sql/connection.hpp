// Opening one SQLite connection the way every connection of the host must be: foreign keys
// enforced, a 5-second wait on a locked database, and no way for a statement to reach another
// file (ATTACH, VACUUM INTO and extension loading are refused).
#pragma once

#include <filesystem>
#include <memory>

#include <sqlite3.h>

#include "services/error.hpp"

namespace pelvar::services::sql {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

inline constexpr int busy_timeout_ms = 5000;

// Opens `file`, creating it when it does not exist; a file created here is switched to
// write-ahead-log mode, so "-wal" and "-shm" live beside it from the first use.
Outcome<Connection> open_connection(const std::filesystem::path& file);

// The text SQLite gives for the connection's last failure.
std::string last_error(sqlite3* db);

}  // namespace pelvar::services::sql
