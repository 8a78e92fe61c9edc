// Bringing a database up to the schema of a migration list, with a ledger table in the same file
// that records each applied migration by version, description and SHA-384 digest of its text.
//
// Invariants: a database is refused, with nothing applied, when its ledger records a failed
// migration, a version the list does not have, or a digest that differs from the text's; each
// migration commits together with its ledger row or not at all; migrations committed before a
// failure stay applied.
#pragma once

#include <string>
#include <vector>

#include <sqlite3.h>

#include "migrations/schema_migration.hpp"
#include "services/error.hpp"

namespace pelvar::services::sql {

inline constexpr const char* migration_ledger_table = "_schema_migrations";

// The 48-byte SHA-384 digest of the text's bytes.
std::string migration_checksum(const std::string& sql);

// Applies the up migrations of `list` that the ledger does not record, in list order.
Error apply_migrations(sqlite3* db, const std::vector<migrations::SchemaMigration>& list);

}  // namespace pelvar::services::sql
