// The migration list, built from the SQL texts that the build embeds byte for byte.
#include "migrations/schema_migration.hpp"

#include "migrations/migration_texts.hpp"

namespace pelvar::migrations {

std::vector<SchemaMigration> pelvar_migrations() {
  return {
      {1, "create_initial_finance_schema", std::string(initial_finance_schema_sql()),
       MigrationDirection::up},
      {2, "create_order_import_schema", std::string(order_import_schema_sql()),
       MigrationDirection::up},
  };
}

}  // namespace pelvar::migrations
