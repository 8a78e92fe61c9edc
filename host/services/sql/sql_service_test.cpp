#include "services/sql/sql_service.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "migrations/schema_migration.hpp"
#include "services/sql/connection.hpp"
#include "services/sql/large_blocks.hpp"
#include "services/sql/migrator.hpp"
#include "services/testing.hpp"

namespace pelvar::services::sql {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using shell::InvokeResponse;
using testing::call;

const std::string url = "sqlite:pelvar.db";
const std::string upsert =
    "INSERT INTO app_state (id, payload, updated_at) VALUES (1, $1, CURRENT_TIMESTAMP) "
    "ON CONFLICT(id) DO UPDATE SET payload = $1, updated_at = CURRENT_TIMESTAMP";

std::unique_ptr<SqlService> service_in(const fs::path& folder) {
  return SqlServiceBuilder().add_migrations(url, migrations::pelvar_migrations()).build(folder);
}

class SqlServiceTest : public ::testing::Test {
 protected:
  // The application folder does not exist yet: the first load must create it.
  fs::path app_folder() const { return temp_.path() / "com.pelvar.app"; }

  InvokeResponse load() { return call(*service_, "load", {{"db", url}}); }
  InvokeResponse execute(const std::string& query, json values = json::array()) {
    return call(*service_, "execute", {{"db", url}, {"query", query}, {"values", std::move(values)}});
  }
  InvokeResponse select(const std::string& query, json values = json::array()) {
    return call(*service_, "select", {{"db", url}, {"query", query}, {"values", std::move(values)}});
  }
  json selected(const std::string& query) {
    const InvokeResponse r = select(query);
    EXPECT_EQ(r.kind, InvokeResponse::Kind::Json) << r.error;
    return r.value;
  }
  std::string error_of(const InvokeResponse& r) {
    EXPECT_EQ(r.kind, InvokeResponse::Kind::Error);
    return r.error;
  }

  testing::TempFolder temp_;
  std::unique_ptr<SqlService> service_ = service_in(app_folder());
};

TEST_F(SqlServiceTest, TheFirstLoadCreatesTheDatabaseInWriteAheadLogModeAndMigrates) {
  EXPECT_EQ(error_of(select("SELECT 1")), "database sqlite:pelvar.db not loaded");

  const InvokeResponse loaded = load();
  ASSERT_EQ(loaded.kind, InvokeResponse::Kind::Json) << loaded.error;
  EXPECT_EQ(loaded.value, url);
  EXPECT_TRUE(fs::exists(app_folder() / "pelvar.db"));
  EXPECT_EQ(selected("PRAGMA journal_mode"), json::parse(R"([{"journal_mode":"wal"}])"));
  EXPECT_EQ(selected("SELECT payload FROM app_state WHERE id = 1"), json::array());
}

TEST_F(SqlServiceTest, EveryConnectionEnforcesForeignKeysAndWaitsFiveSeconds) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(call(*service_, "close", {{"db", url}}).kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);  // a second pool, whose connections are new
  EXPECT_EQ(selected("PRAGMA foreign_keys"), json::parse(R"([{"foreign_keys":1}])"));
  EXPECT_EQ(selected("PRAGMA busy_timeout"), json::parse(R"([{"timeout":5000}])"));
}

TEST_F(SqlServiceTest, TheUpsertWritesRowOneAndThenReplacesIt) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  for (const std::string payload : {R"({"schemaVersion":5,"cards":[]})", R"({"schemaVersion":5,"note":"ğüşıöç"})"}) {
    const InvokeResponse written = execute(upsert, json::array({payload}));
    ASSERT_EQ(written.kind, InvokeResponse::Kind::Json) << written.error;
    EXPECT_EQ(written.value[0], 1);
    EXPECT_EQ(selected("SELECT payload FROM app_state WHERE id = 1"), json::array({{{"payload", payload}}}));
  }
  EXPECT_EQ(selected("SELECT count(*) AS n, updated_at IS NOT NULL AS stamped FROM app_state"),
            json::parse(R"([{"n":1,"stamped":1}])"));
}

// Payloads of tens of megabytes have SQLite build their records and copy their reads in large
// blocks advised to take huge pages; each is stored and read back byte for byte, also when a
// longer one came before it.
TEST_F(SqlServiceTest, LongPayloadsAreStoredAndReadBackExactly) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  EXPECT_TRUE(advise_large_blocks()) << "SQLite was started before the first connection set its large blocks";
  const std::size_t mib = std::size_t{1} << 20;
  const struct {
    std::size_t bytes;
    char fill;
  } payloads[] = {{40 * mib + 3, 'a'}, {5 * mib + 1, 'b'}, {4608, 'c'}, {33 * mib + 7, 'd'}};
  for (const auto& [bytes, fill] : payloads) {
    const std::string payload = "\"ğüş" + std::string(bytes, fill) + "ıöç\"";
    const InvokeResponse written = execute(upsert, json::array({payload}));
    ASSERT_EQ(written.kind, InvokeResponse::Kind::Json) << written.error;
    const json rows = selected("SELECT payload, length(CAST(payload AS BLOB)) AS bytes FROM app_state WHERE id = 1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["bytes"], payload.size());
    EXPECT_TRUE(rows[0]["payload"] == payload) << "the payload of " << bytes << " bytes came back changed";
  }
}

TEST_F(SqlServiceTest, TheSchemaConstraintsHold) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(execute(upsert, json::array({"{}"})).kind, InvokeResponse::Kind::Json);
  const struct {
    const char* statement;
    const char* failure;
  } cases[] = {
      {"INSERT INTO app_state (id, payload) VALUES (2, '{}')", "CHECK constraint failed"},
      {"INSERT INTO app_state (id, payload) VALUES (1, '{}')", "UNIQUE constraint failed: app_state.id"},
      {"INSERT INTO card_statements (id, card_id, statement_date, due_date, statement_minor, current_minor, "
       "minimum_minor) VALUES ('s', 'no-card', '2026-01-01', '2026-01-10', 1, 1, 1)",
       "FOREIGN KEY constraint failed"},
      {"INSERT INTO dealer_debts (id, dealer_id, amount_minor, currency, debt_date, due_date, description) "
       "VALUES ('d', 'x', 100, 'GBP', '2026-01-01', '2026-01-10', 'x')",
       "CHECK constraint failed"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(error_of(execute(c.statement)).find(c.failure), std::string::npos) << c.statement;
  }
  EXPECT_EQ(selected("SELECT payload FROM app_state"), json::parse(R"([{"payload":"{}"}])"));
}

TEST_F(SqlServiceTest, SelectedValuesFollowTheDeclaredType) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(execute("CREATE TABLE typed (t TEXT, i INTEGER, r REAL, b BOOLEAN, n NUMERIC, d DATETIME, "
                    "x BLOB, z TEXT, big BIGINT)")
                .kind,
            InvokeResponse::Kind::Json);
  const InvokeResponse inserted =
      execute("INSERT INTO typed VALUES (?, ?, ?, ?, ?, ?, x'00ff', NULL, 7)",
              json::array({"metin", 42, 1.5, true, 3, "2026-01-02 03:04:05"}));
  ASSERT_EQ(inserted.kind, InvokeResponse::Kind::Json) << inserted.error;

  EXPECT_EQ(selected("SELECT t, i, r, b, n, d, x, z, i * 2 AS doubled FROM typed"), json::parse(R"([{
      "t": "metin", "i": 42, "r": 1.5, "b": true, "n": 3, "d": "2026-01-02 03:04:05",
      "x": [0, 255], "z": null, "doubled": 84}])"));
  EXPECT_EQ(error_of(select("SELECT big FROM typed")), "unsupported datatype: BIGINT");
  EXPECT_NE(error_of(execute("INSERT INTO typed (t) VALUES (?)", json::array({"a", "b"}))).find("1 parameters"),
            std::string::npos);
}

TEST_F(SqlServiceTest, OnlyBareNamesInsideTheApplicationFolderCanBeLoaded) {
  const struct {
    std::string db;
    std::string refusal;
  } cases[] = {
      {"sqlite:../escape.db", "database name must be a bare file name: sqlite:../escape.db"},
      {"sqlite:" + (temp_.path() / "absolute.db").string(), "database name must be a bare file name: "},
      {"sqlite:sub/inner.db", "database name must be a bare file name: sqlite:sub/inner.db"},
      {"sqlite:..", "database name must be a bare file name: sqlite:.."},
      {"sqlite:", "database name must be a bare file name: sqlite:"},
      {"pelvar.db", "invalid connection url: pelvar.db"},
      {"postgres://localhost/pelvar", "invalid connection url: postgres://localhost/pelvar"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(error_of(call(*service_, "load", {{"db", c.db}})).starts_with(c.refusal)) << c.db;
  }
  EXPECT_FALSE(fs::exists(temp_.path() / "escape.db"));
  EXPECT_FALSE(fs::exists(temp_.path() / "absolute.db"));
}

TEST_F(SqlServiceTest, NamesOfTheApplicationFolderOwnEntriesCannotBeLoaded) {
  fs::create_directories(app_folder());
  testing::write_file(app_folder() / "notes.txt", "not a database");
  testing::write_file(temp_.path() / "outside.txt", "not a database either");
  fs::create_symlink(temp_.path() / "outside.txt", app_folder() / "link.db");
  fs::create_symlink(temp_.path() / "nowhere.db", app_folder() / "dangling.db");
  fs::create_directory(app_folder() / "folder.db");
  for (const std::string name : {"backups", "pelvar.db-wal", "pelvar.db-shm", "pelvar.db-journal", "other.db-wal",
                                 "notes.txt", "link.db", "dangling.db", "folder.db"}) {
    EXPECT_EQ(error_of(call(*service_, "load", {{"db", "sqlite:" + name}})),
              "database name collides with the application folder's own entries: sqlite:" + name);
  }
  EXPECT_EQ(testing::read_file(app_folder() / "notes.txt"), "not a database");
  EXPECT_EQ(testing::read_file(temp_.path() / "outside.txt"), "not a database either");
  EXPECT_FALSE(fs::exists(temp_.path() / "nowhere.db"));
  EXPECT_FALSE(fs::exists(app_folder() / "backups"));
  EXPECT_FALSE(fs::exists(app_folder() / "other.db-wal"));

  // The database itself, here an empty file (as an interrupted first load leaves it) kept on
  // another disk behind a link, and a new database.
  testing::write_file(temp_.path() / "elsewhere.db", "");
  fs::create_symlink(temp_.path() / "elsewhere.db", app_folder() / "pelvar.db");
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  EXPECT_GT(fs::file_size(temp_.path() / "elsewhere.db"), 0u);
  EXPECT_EQ(call(*service_, "load", {{"db", "sqlite:other.db"}}).kind, InvokeResponse::Kind::Json);
}

TEST_F(SqlServiceTest, StatementsCannotReachOtherFiles) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  const std::string outside = (temp_.path() / "outside.db").string();
  for (const std::string& statement : {"ATTACH DATABASE '" + outside + "' AS other",
                                      "VACUUM INTO '" + outside + "'",
                                      "SELECT load_extension('" + outside + "')"}) {
    EXPECT_EQ(execute(statement).kind, InvokeResponse::Kind::Error) << statement;
  }
  EXPECT_FALSE(fs::exists(outside));
}

TEST_F(SqlServiceTest, OnlyTheFirstLoadInAProcessMigrates) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(execute("UPDATE " + std::string(migration_ledger_table) + " SET checksum = zeroblob(48)").kind,
            InvokeResponse::Kind::Json);

  EXPECT_EQ(load().kind, InvokeResponse::Kind::Json) << "the list was used up by the first load";
  auto next_process = service_in(app_folder());
  EXPECT_EQ(error_of(call(*next_process, "load", {{"db", url}})),
            "migration 1 was previously applied but has been modified");
  EXPECT_EQ(error_of(call(*next_process, "select", {{"db", url}, {"query", "SELECT 1"}, {"values", json::array()}})),
            "database sqlite:pelvar.db not loaded");
}

TEST_F(SqlServiceTest, OverlappingLoadsAndSavesAllSucceed) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  // Every save of the interface is a load followed by the upsert; many overlap here.
  std::vector<std::thread> savers;
  std::atomic<int> failures{0};
  for (int saver = 0; saver < 8; ++saver) {
    savers.emplace_back([&, saver] {
      for (int round = 0; round < 15; ++round) {
        const std::string payload = R"({"saver":)" + std::to_string(saver) + "}";
        if (load().kind != InvokeResponse::Kind::Json) ++failures;
        if (execute(upsert, json::array({payload})).kind != InvokeResponse::Kind::Json) ++failures;
        if (select("SELECT payload FROM app_state WHERE id = 1").kind != InvokeResponse::Kind::Json) ++failures;
      }
    });
  }
  for (std::thread& saver : savers) saver.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(selected("SELECT count(*) AS n FROM app_state"), json::parse(R"([{"n":1}])"));
}

TEST_F(SqlServiceTest, ASqlTextHoldingANulCharacterIsRefusedAtOnce) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  using namespace std::string_literals;
  for (const char* command : {"select", "execute"}) {
    for (const std::string& query : {"SELECT 1;\0SELECT 2"s, "\0"s, "SELECT 1\0"s}) {
      SCOPED_TRACE(std::string(command) + " of a text of " + std::to_string(query.size()) + " bytes");
      // Asked on a thread of its own, so a request that never ends fails the test instead of
      // hanging it.
      auto answer = std::make_shared<std::promise<InvokeResponse>>();
      std::thread([this, answer, command, query] {
        answer->set_value(call(*service_, command, {{"db", url}, {"query", query}, {"values", json::array()}}));
      }).detach();
      auto future = answer->get_future();
      if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        (void)service_.release();  // still in use by the request that never ends
        FAIL() << "no answer";
      }
      EXPECT_EQ(error_of(future.get()), "the SQL text holds a NUL character");
    }
  }
  EXPECT_EQ(selected("SELECT 2 AS n"), json::parse(R"([{"n":2}])")) << "the service still answers";
}

TEST_F(SqlServiceTest, ALaterLoadKeepsTheOpenPoolAndItsAnswers) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  ASSERT_EQ(execute(upsert, json::array({R"({"n":1})"})).kind, InvokeResponse::Kind::Json);
  // A temporary table lives exactly as long as the connection that made it.
  ASSERT_EQ(execute("CREATE TEMP TABLE kept (n INTEGER)").kind, InvokeResponse::Kind::Json);
  const json stored = selected("SELECT payload FROM app_state WHERE id = 1");

  EXPECT_EQ(load().value, url);
  EXPECT_EQ(selected("SELECT payload FROM app_state WHERE id = 1"), stored);
  EXPECT_EQ(selected("SELECT count(*) AS n FROM temp.kept"), json::parse(R"([{"n":0}])"));
}

// Saves of a text of a few hundred pages, so that the write-ahead log passes its checkpoint size
// every few saves. At the moment each save is answered, the files on disk (as a crash would leave
// them) already hold it; afterwards the log is copied into the database file, so the log stays
// about the size of what was written since the last checkpoint instead of growing with every save.
TEST_F(SqlServiceTest, ASaveIsInTheFilesWhenAnsweredAndTheLogIsCopiedAfterwards) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  const fs::path crashed = temp_.path() / "crashed";
  fs::create_directories(crashed);
  const std::size_t size = std::size_t{1500} << 10;
  for (int i = 0; i < 8; ++i) {
    const std::string payload(size, static_cast<char>('a' + i));  // every page differs from the last save's
    shell::InvokeRequest request;
    request.command = "execute";
    request.args = {{"db", url}, {"query", upsert}, {"values", json::array({payload})}};
    std::string answered_text;
    service_->invoke(std::move(request), [&](InvokeResponse answer) {
      ASSERT_EQ(answer.kind, InvokeResponse::Kind::Json) << answer.error;
      for (const char* name : {"pelvar.db", "pelvar.db-wal"}) {
        fs::copy_file(app_folder() / name, crashed / name, fs::copy_options::overwrite_existing);
      }
      fs::remove(crashed / "pelvar.db-shm");
      Connection copy = std::move(*open_connection(crashed / "pelvar.db").value);
      sqlite3_stmt* stmt = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(copy.get(), "SELECT payload FROM app_state WHERE id = 1", -1, &stmt, nullptr), SQLITE_OK);
      if (sqlite3_step(stmt) == SQLITE_ROW) answered_text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      sqlite3_finalize(stmt);
    });
    EXPECT_EQ(answered_text == payload, true) << "save " << i << " is not in the files when answered";
  }
  const auto log_bytes = fs::file_size(app_folder() / "pelvar.db-wal");
  EXPECT_LT(log_bytes, std::uintmax_t{checkpoint_pages} * 4200 + 2 * size) << "the log grows with every save";
  EXPECT_GT(fs::file_size(app_folder() / "pelvar.db"), size) << "the log was never copied into the database";
}

// Frames an answer as a shell would, though in a form of this test's own: the prepared answer must
// be exactly this framing of what a select at the time of asking answers.
InvokeResponse framed_by_test(InvokeResponse answer) {
  return InvokeResponse::framed_as({answer.kind == InvokeResponse::Kind::Json ? "value " : "error ",
                                    answer.kind == InvokeResponse::Kind::Json ? answer.value.dump() : answer.error});
}

// The select prepared at a start stands in only for the same first select, and only while nothing
// has changed the database through the service since: a save between, or another select first,
// leads to a select of the current row. Each case writes "stored", prepares in a new process over
// the same files, then goes through its steps.
TEST_F(SqlServiceTest, ASelectPreparedAheadAnswersAsAFreshSelectWould) {
  const std::string state = "SELECT payload FROM app_state WHERE id = 1";
  const auto row = [](const std::string& payload) { return json::array({{{"payload", payload}}}); };
  // Writes past the service, as another program would: the service cannot know of it.
  const auto write_past_the_service = [this](const std::string& payload) {
    Connection other = std::move(*open_connection(app_folder() / "pelvar.db").value);
    const std::string sql = "UPDATE app_state SET payload = '" + payload + "' WHERE id = 1";
    ASSERT_EQ(sqlite3_exec(other.get(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  };
  const struct {
    const char* name;
    std::function<void()> between;  // after the load, before the select of the state
    const char* expected;
    bool prepared;  // whether the answer is the one framed ahead
  } cases[] = {
      {"nothing between", [] {}, "stored", true},
      {"a save through the service",
       [this] { ASSERT_EQ(execute(upsert, json::array({"saved"})).kind, InvokeResponse::Kind::Json); },
       "saved", false},
      {"another select first, then a write past the service",
       [&] {
         EXPECT_EQ(selected("SELECT 7 AS n"), json::parse(R"([{"n":7}])"));
         write_past_the_service("written");
       },
       "written", false},
      {"a close and a new load",
       [this] {
         ASSERT_EQ(call(*service_, "close", {{"db", url}}).kind, InvokeResponse::Kind::Json);
         ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
       },
       "stored", false},
  };
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_ = service_in(app_folder());
    ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
    ASSERT_EQ(execute(upsert, json::array({"stored"})).kind, InvokeResponse::Kind::Json);
    service_ = service_in(app_folder());
    service_->prepare_select(url, state, framed_by_test);
    ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
    c.between();
    const InvokeResponse answer = select(state);
    if (c.prepared) {
      ASSERT_EQ(answer.kind, InvokeResponse::Kind::Framed) << answer.error;
      EXPECT_EQ(answer.framed, framed_by_test(InvokeResponse::json(row(c.expected))).framed);
    } else {
      ASSERT_EQ(answer.kind, InvokeResponse::Kind::Json) << "a dropped answer was sent: " << answer.error;
      EXPECT_EQ(answer.value, row(c.expected));
    }
    write_past_the_service("later");
    EXPECT_EQ(selected(state), row("later")) << "only the first select may take the prepared answer";
  }
}

// Failures of the work done ahead reach the page word for word, as the requests it stood in for
// would have failed: a load that fails (here a migration that does not run) is the answer of the
// page's load, and a select that fails is sent framed as that failure.
TEST_F(SqlServiceTest, FailuresOfAPreparedSelectAnswerAsTheRequestsWould) {
  const std::vector<migrations::SchemaMigration> broken{{1, "broken", "NOT SQL AT ALL"}};
  auto plain = SqlServiceBuilder().add_migrations(url, broken).build(temp_.path() / "plain");
  const std::string failure = error_of(call(*plain, "load", {{"db", url}}));
  ASSERT_FALSE(failure.empty());

  service_ = SqlServiceBuilder().add_migrations(url, broken).build(app_folder());
  service_->prepare_select(url, "SELECT payload FROM app_state WHERE id = 1", framed_by_test);
  EXPECT_EQ(error_of(load()), failure);

  const std::string missing = "SELECT payload FROM no_such_table";
  service_ = service_in(temp_.path() / "missing");
  service_->prepare_select(url, missing, framed_by_test);
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  const InvokeResponse answer = select(missing);
  ASSERT_EQ(answer.kind, InvokeResponse::Kind::Framed) << answer.error;
  EXPECT_EQ(answer.framed, framed_by_test(select(missing)).framed);
  EXPECT_EQ(answer.framed[0], "error ");
}

TEST_F(SqlServiceTest, ClosingDropsThePool) {
  ASSERT_EQ(load().kind, InvokeResponse::Kind::Json);
  EXPECT_EQ(call(*service_, "close", {{"db", url}}).value, true);
  EXPECT_EQ(error_of(select("SELECT 1")), "database sqlite:pelvar.db not loaded");
}

}  // namespace
}  // namespace pelvar::services::sql
