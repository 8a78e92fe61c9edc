// The database schema as numbered migrations. Each migration's SQL text is fixed once released:
// databases record a SHA-384 digest of the exact bytes (line ends included) and refuse a text that
// differs, so a schema change is always a new migration with the next version.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelvar::migrations {

enum class MigrationDirection : int { up = 0, down = 1 };

struct SchemaMigration {
  std::int64_t version = 0;
  std::string description;
  std::string sql;
  MigrationDirection direction = MigrationDirection::up;
};

// The schema of "pelvar.db": version 1 (the state table and the finance tables), then version 2
// (the order-import tables and the receivable columns), both up.
std::vector<SchemaMigration> pelvar_migrations();

}  // namespace pelvar::migrations
