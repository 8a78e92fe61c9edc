/*
 * Runs apply_migrations on real database files in temporary folders and checks the outcome through
 * SQL: ledger rows, schema objects and stored data. The fixture gives each test a new database,
 * and the refusal test opens another for each case, so one tampered ledger cannot affect the next.
 * The tests rely on the project's list holding versions 1 and 2 in that order: they apply the
 * first alone, spoil the second's text, or record a version 3 that the list lacks.
 */
#include "services/sql/migrator.hpp"

#include <gtest/gtest.h>

#include "migrations/schema_migration.hpp"
#include "services/sql/connection.hpp"
#include "services/sql/query.hpp"
#include "services/testing.hpp"

namespace pelvar::services::sql {
namespace {

using migrations::pelvar_migrations;
using migrations::SchemaMigration;
using nlohmann::json;

class Migrator : public ::testing::Test {
 protected:
  Migrator() : db_(std::move(*open_connection(folder_ / "pelvar.db").value)) {}

  // A failing query marks the test as failed and gives an empty list, so the caller can go on.
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that has
  // a result.
  json rows(const std::string& query) {
    Outcome<json> result = sql::select(db_.get(), query, json::array());
    EXPECT_TRUE(result.succeeded()) << result.error;
    return result.value.value_or(json::array());
  }
  void run(const std::string& statement) {
    EXPECT_TRUE(sql::execute(db_.get(), statement, json::array()).succeeded()) << statement;
  }
  std::vector<std::string> schema_objects() {
    std::vector<std::string> names;
    // Gives entries such as "table app_state". Names SQLite reserves for itself, among them its
    // automatic indexes, are left out.
    for (const json& row : rows("SELECT type || ' ' || name AS object FROM sqlite_master "
                                "WHERE name NOT LIKE 'sqlite_%' ORDER BY 1")) {
      names.push_back(row["object"]);
    }
    return names;
  }
  std::vector<std::int64_t> ledger_versions() {
    std::vector<std::int64_t> versions;
    // The ledger declares version as BIGINT, a type that select refuses. The CAST makes it an
    // expression without a declared type, which is read by its storage class, INTEGER.
    for (const json& row : rows("SELECT CAST(version AS INTEGER) AS v FROM " +
                                std::string(migration_ledger_table) + " ORDER BY 1")) {
      versions.push_back(row["v"]);
    }
    return versions;
  }

  // Must stay above db_: members are built in order and destroyed in reverse, so the folder exists
  // when the connection opens its file and the connection closes first.
  testing::TempFolder folder_;
  Connection db_;
};

TEST_F(Migrator, AFreshDatabaseGetsBothMigrationsAndTheirLedger) {
  ASSERT_EQ(apply_migrations(db_.get(), pelvar_migrations()), std::nullopt);

  // `timed` proves that the -1 written with the ledger row was replaced after the commit. hex()
  // turns the 48 digest bytes into 96 upper-case digits that can be compared as text.
  const json ledger = rows("SELECT CAST(version AS INTEGER) AS version, description, "
                           "hex(checksum) AS checksum, success = 1 AS ok, "
                           "CAST(execution_time AS INTEGER) >= 0 AS timed FROM " +
                           std::string(migration_ledger_table) + " ORDER BY version");
  ASSERT_EQ(ledger.size(), 2u);
  const auto list = pelvar_migrations();
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ledger[i]["version"], list[i].version);
    EXPECT_EQ(ledger[i]["description"], list[i].description);
    EXPECT_EQ(ledger[i]["ok"], 1);
    EXPECT_EQ(ledger[i]["timed"], 1);
  }
  // Written out rather than computed, so that an edit to either migration's text fails here.
  // Databases that recorded the earlier digest would be refused after such an edit.
  EXPECT_EQ(ledger[0]["checksum"],
            "2CEFA10EA04C701A554D1CE0D46106174BF8227815937E450CD42B73A7C02B10EAD5EDD73F81A57D9C89A931654A6B48");
  EXPECT_EQ(ledger[1]["checksum"],
            "D965FE9C5826012F06FCB97A819B202D97D392E588EFB8A8BCAD2ADE55F777D9245D9D9E3E2CB5D4993588B863051FA4");

  // Each comparison yields 0 or 1, so the sums are counts. Indexes that SQLite makes by itself for
  // keys and unique columns have no SQL text and are not counted.
  const json counts = rows("SELECT sum(type = 'table' AND name <> '" + std::string(migration_ledger_table) +
                           "') AS tables, sum(type = 'index' AND sql IS NOT NULL) AS indexes FROM sqlite_master");
  EXPECT_EQ(counts[0]["tables"], 15);
  EXPECT_EQ(counts[0]["indexes"], 6);
  EXPECT_TRUE(rows("SELECT * FROM app_state").empty());

  // A second run finds everything recorded and applies nothing.
  const auto before = schema_objects();
  EXPECT_EQ(apply_migrations(db_.get(), pelvar_migrations()), std::nullopt);
  EXPECT_EQ(schema_objects(), before);
}

TEST_F(Migrator, ADatabaseOfTheFirstVersionGetsTheSecondMigration) {
  auto list = pelvar_migrations();
  ASSERT_EQ(apply_migrations(db_.get(), {list[0]}), std::nullopt);
  // Stored between the two runs, so the second migration has to work on a database that already
  // holds data.
  run("INSERT INTO marketplaces (id, name, payment_weekday, shift_strategy) VALUES ('m', 'Pazar', 3, 'none')");
  run("INSERT INTO marketplace_receivables (id, marketplace_id, expected_date, amount_minor, currency, description) "
      "VALUES ('r', 'm', '2026-01-05', 1000, 'TRY', 'Ödeme')");

  ASSERT_EQ(apply_migrations(db_.get(), list), std::nullopt);

  EXPECT_EQ(ledger_versions(), (std::vector<std::int64_t>{1, 2}));
  // The insert above named none of these three columns, so this shows what an existing receivable
  // reads as after the upgrade.
  EXPECT_EQ(rows("SELECT certainty, order_count, import_batch_id FROM marketplace_receivables"),
            json::parse(R"([{"certainty":"confirmed","order_count":null,"import_batch_id":null}])"));
}

TEST_F(Migrator, RefusesALedgerThatDoesNotMatchTheListAndAppliesNothing) {
  struct Case {
    const char* name;
    std::string tamper;
    std::string refusal;
  };
  const std::string ledger = migration_ledger_table;
  const Case cases[] = {
      {"modified text", "UPDATE " + ledger + " SET checksum = zeroblob(48) WHERE version = 1",
       "migration 1 was previously applied but has been modified"},
      {"unknown version",
       "INSERT INTO " + ledger + " (version, description, success, checksum, execution_time) "
       "VALUES (3, 'later', TRUE, zeroblob(48), 1)",
       "migration 3 was previously applied but is missing in the resolved migrations"},
      {"failed row", "UPDATE " + ledger + " SET success = FALSE WHERE version = 1",
       "migration 1 is partially applied"},
      // A later program's database whose first text also differs: the missing version is what
      // explains the mismatch, so it is the one reported.
      {"unknown version and modified text",
       "UPDATE " + ledger + " SET checksum = zeroblob(48) WHERE version = 1; "
       "INSERT INTO " + ledger + " (version, description, success, checksum, execution_time) "
       "VALUES (3, 'later', TRUE, zeroblob(48), 1)",
       "migration 3 was previously applied but is missing in the resolved migrations"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    Connection db = std::move(*open_connection(folder / "pelvar.db").value);
    ASSERT_EQ(apply_migrations(db.get(), {pelvar_migrations()[0]}), std::nullopt);
    ASSERT_TRUE(sql::execute(db.get(), c.tamper, json::array()).succeeded());

    const Error refusal = apply_migrations(db.get(), pelvar_migrations());
    ASSERT_TRUE(refusal.has_value());
    // A prefix is enough, since the refusal of a failed row goes on with advice about a backup.
    EXPECT_TRUE(refusal->starts_with(c.refusal)) << *refusal;
    const auto tables = sql::select(db.get(), "SELECT name FROM sqlite_master WHERE name = 'imported_orders'",
                                    json::array());
    EXPECT_TRUE(tables.value->empty()) << "migration 2 must not run";
  }
}

TEST_F(Migrator, AFailingMigrationLeavesNeitherTablesNorLedgerRow) {
  auto list = pelvar_migrations();
  // The first statement succeeds and the second fails, so half_done would remain if the migration
  // were not rolled back as a whole. Migration 1 has its own transaction and stays in the ledger.
  list[1].sql = "CREATE TABLE half_done (x INTEGER);\r\nINSERT INTO no_such_table VALUES (1);\r\n";

  const Error error = apply_migrations(db_.get(), list);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("no such table: no_such_table"), std::string::npos) << *error;
  EXPECT_EQ(ledger_versions(), (std::vector<std::int64_t>{1}));
  EXPECT_TRUE(rows("SELECT name FROM sqlite_master WHERE name = 'half_done'").empty());
}

}  // namespace
}  // namespace pelvar::services::sql
